package com.kestrova.quorvex;

import java.util.ArrayList;
import java.util.List;

/** The Amazon storefront's activity, reduced to what the callback probe needs: records the deliveries. */
public final class QuorvexAmazonActivity {
    private QuorvexAmazonActivity() {}

    public static final List<String> fulfilled = new ArrayList<>();

    public static synchronized void purchaseFulfilled(String receiptId) {
        fulfilled.add(receiptId);
    }
}

// JNI signatures as the bridge reads them, and values converted to the types they name.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/jni/JniSignature.h"

using qx::JniSignature;
using qx::JniValue;

namespace {

// Each refused row breaks one rule: V stands only as a return type, never as a parameter or array
// element, a class name needs at least one character and its closing semicolon, and nothing may
// follow the return type.
TEST(JniSignatureTest, ReadsWellFormedSignaturesAndRefusesTheRest) {
    const struct {
        const char* text;
        bool ok;
        std::vector<std::string> params;
        const char* ret;
    } cases[] = {
        {"()V", true, {}, "V"},
        {"(ZBCSIJFD)D", true, {"Z", "B", "C", "S", "I", "J", "F", "D"}, "D"},
        {"(Ljava/lang/String;I)Ljava/lang/String;", true, {"Ljava/lang/String;", "I"}, "Ljava/lang/String;"},
        {"([B[[Ljava/lang/Object;)[I", true, {"[B", "[[Ljava/lang/Object;"}, "[I"},
        {"", false, {}, ""},
        {"V", false, {}, ""},
        {"()", false, {}, ""},
        {"(I", false, {}, ""},
        {"(V)V", false, {}, ""},
        {"()[V", false, {}, ""},
        {"([)V", false, {}, ""},
        {"(L;)V", false, {}, ""},
        {"(Ljava/lang/String)V", false, {}, ""},
        {"(Q)V", false, {}, ""},
        {"()VV", false, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        JniSignature parsed;
        ASSERT_EQ(JniSignature::parse(c.text, parsed), c.ok);
        // A refused row ends here, so what parse leaves in its output after a refusal is not
        // pinned, and the empty params and ret of those rows are never compared.
        if (!c.ok) continue;
        EXPECT_EQ(parsed.params, c.params);
        EXPECT_EQ(parsed.ret, c.ret);
    }
}

TEST(JniSignatureTest, ValuesNarrowAsJavaCastsAndOnlyTextIsAnObject) {
    const struct {
        JniValue value;
        const char* type;
        bool ok;
        JniValue expected;
    } cases[] = {
        {JniValue(300), "B", true, JniValue(44)},
        {JniValue(-1), "C", true, JniValue(65535)},
        {JniValue(70000), "S", true, JniValue(4464)},
        {JniValue(int64_t{0x100000005}), "I", true, JniValue(5)},
        {JniValue(2), "Z", true, JniValue(true)},
        {JniValue(true), "J", true, JniValue(int64_t{1})},
        {JniValue(2.75), "I", true, JniValue(2)},
        {JniValue(2.5), "F", true, JniValue(2.5f)},
        {JniValue("text"), "Ljava/lang/String;", true, JniValue("text")},
        {JniValue("7"), "I", false, JniValue()},
        {JniValue(7), "Ljava/lang/String;", false, JniValue()},
        {JniValue(), "I", false, JniValue()},
        {JniValue("x"), "Ljava/lang/Object;", false, JniValue()},
        {JniValue(1), "[B", false, JniValue()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.describe() + " as " + c.type);
        JniValue out;
        ASSERT_EQ(JniSignature::convert(c.value, c.type, out), c.ok);
        if (c.ok) {
            // Compared only after a successful conversion; refused rows carry an empty JniValue as
            // filler.
            EXPECT_EQ(out, c.expected) << out.describe();
        }
    }
}

}  // namespace

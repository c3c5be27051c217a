#pragma once
// The Christmas 2018 event: its centre, Santa and the gifts to friends.
// Created on first use and kept for the life of the process.
//
// Off until told otherwise: the feature is on while the event runs, and the flying Santa (which replaces
// the flying sack's bag) needs the feature and the server's consent both.

#include "base/Ref.h"

class Christmas2018Manager : public qx::Ref {
public:
    static Christmas2018Manager* sharedManager();

    bool isChristmas2018FeatureAvailable() const { return m_bFeatureAvailable; }
    bool shouldUseFlyingSanta() const { return m_bFeatureAvailable && m_bFlyingSantaEnabled; }
    void setChristmas2018FeatureAvailable(bool available) { m_bFeatureAvailable = available; }
    void setFlyingSantaEnabled(bool enabled) { m_bFlyingSantaEnabled = enabled; }

private:
    Christmas2018Manager() = default;

    bool m_bFeatureAvailable = false;
    bool m_bFlyingSantaEnabled = false;
};

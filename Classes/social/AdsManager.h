#pragma once
// The bridge of ad events from the Java half: they are queued here and drained on the rendering thread.
// Created on first use and kept for the life of the process.

#include "base/Ref.h"

class AdsManager : public qx::Ref {
public:
    static AdsManager* shared();

private:
    AdsManager() = default;
};

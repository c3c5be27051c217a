#pragma once
// The spin flow a machine kind runs, for the add-ons that follow a spin: which notification ends it depends
// on the kind (a cascade posts its own end, the expanding wilds their own end and stop). Each of those kinds
// answers BaseStage::getSpinFlow(); every other machine runs the plain flow. The names of those kinds'
// notifications sit here so that an add-on below the machine kinds can observe them.

enum class SpinFlow { Plain, Cascading, ExpandingWilds, GuaranteedWildColumn };

struct SpinFlowEvents {
    static constexpr const char* kCascadingSpinEnd = "CASCADING_PROCESS_SPIN_END_EVENT";
    static constexpr const char* kExpandingWildsSpinEnd = "EXPANDING_WILD_STAGE_PROCESS_SPIN_END_EVENT";
    static constexpr const char* kExpandingWildsStopSpinStart = "EXPANDING_WILD_STAGE_PROCESS_STOP_SPIN_START_EVENT";
};

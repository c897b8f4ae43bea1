#pragma once
// CustomYieldInstruction: a wait object of one's own. A routine or task that awaits it
// continues in the first frame (the awaiting frame included) in which keepWaiting() is
// false. keepWaiting() runs on the frame loop, once per frame while awaited.
namespace eng {

class CustomYieldInstruction {
public:
    virtual ~CustomYieldInstruction() = default;
    virtual bool keepWaiting() = 0;
};

}  // namespace eng

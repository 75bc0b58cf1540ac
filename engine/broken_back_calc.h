#pragma once
// Calculator of a broken-back culvert. Culvert copies share one instance; the
// computation that fills it is added with the broken-back run.

namespace brokenBack {

class BrokenBackCalc {
public:
    BrokenBackCalc() = default;
    virtual ~BrokenBackCalc() = default;
};

}  // namespace brokenBack

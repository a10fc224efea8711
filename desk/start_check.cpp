#include "desk/start_check.h"

#include "platform/os/single_instance.h"

namespace lingchuan {

StartDecision CheckSingleInstance(SingleInstance& instance, const InformUser& inform) {
    switch (instance.Acquire()) {
        case SingleInstance::Result::kFirst:
            return StartDecision::kRun;
        case SingleInstance::Result::kAlreadyRunning:
            inform(kAlreadyRunningText, kAlreadyRunningCaption);
            return StartDecision::kRefused;
        case SingleInstance::Result::kFailed:
            // Two desks would fire every task twice; better not to start.
            inform(kCannotStartText + instance.Error(), kAlreadyRunningCaption);
            return StartDecision::kFailed;
    }
    return StartDecision::kFailed;
}

}  // namespace lingchuan

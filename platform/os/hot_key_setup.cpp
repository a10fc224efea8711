/*
 * Chooses from the Qt platform name and $DISPLAY which hot-key sources to run, builds them, and
 * wraps them in CombinedHotKeys so the caller holds a single GlobalHotKeys. ChooseHotKeyPlan only
 * maps its two strings to a plan. SetUpHotKeys feeds it the live values and adds the shortcut
 * source whenever no grab came back.
 */
#include "platform/os/hot_key_setup.h"

#include <QGuiApplication>
#include <cstdlib>

#include "platform/os/shortcut_hot_keys.h"
#include "platform/os/x11_hot_key_grab.h"

namespace lingchuan {
namespace {

// Both ways at once (Wayland with XWayland): each press reaches only one.
class CombinedHotKeys final : public GlobalHotKeys {
public:
    CombinedHotKeys(std::unique_ptr<GlobalHotKeys> first, std::unique_ptr<GlobalHotKeys> second,
                    std::string note)
        : first_(std::move(first)), second_(std::move(second)), note_(std::move(note)) {}

    std::string Mode() const override {
        std::string mode;
        // Either part may be null, for example only "application shortcut" when no grab was
        // planned; the note, when present, is appended in parentheses.
        for (const auto* keys : {first_.get(), second_.get()}) {
            if (keys == nullptr) continue;
            if (!mode.empty()) mode += " + ";
            mode += keys->Mode();
        }
        if (!note_.empty()) mode += " (" + note_ + ")";
        return mode;
    }
    void Unregister() override {
        if (first_) first_->Unregister();
        if (second_) second_->Unregister();
    }

private:
    std::unique_ptr<GlobalHotKeys> first_;
    std::unique_ptr<GlobalHotKeys> second_;
    std::string note_;
};

}  // namespace

HotKeyPlan ChooseHotKeyPlan(const std::string& platformName, const std::string& display) {
    HotKeyPlan plan;
    if (platformName == "xcb") {
        plan.x11Grab = true;
    } else if (platformName.rfind("wayland", 0) == 0) {
        plan.x11Grab = !display.empty();
        plan.shortcut = true;
    } else {
        plan.shortcut = true;
    }
    return plan;
}

std::unique_ptr<GlobalHotKeys> SetUpHotKeys(HotKeyHandler handler) {
    const char* display = std::getenv("DISPLAY");
    const HotKeyPlan plan =
        ChooseHotKeyPlan(QGuiApplication::platformName().toStdString(), display ? display : "");
    std::unique_ptr<GlobalHotKeys> grab;
    std::string note;
    if (plan.x11Grab) {
        // The handler is copied here, not moved, because the shortcut source below may still need
        // it; a null result counts as no grab.
        grab = X11HotKeyGrab::Open({}, handler, &note);
    }
    std::unique_ptr<GlobalHotKeys> shortcut;
    // The !grab term guarantees at least one source. On xcb the plan asks for no shortcut, so a
    // failed grab still ends in ShortcutHotKeys.
    if (plan.shortcut || !grab) shortcut = std::make_unique<ShortcutHotKeys>(std::move(handler));
    return std::make_unique<CombinedHotKeys>(std::move(grab), std::move(shortcut), note);
}

}  // namespace lingchuan

/*
 * RecordingHandler stands in for the main window's handler and turns each override into one string
 * appended to `calls`: the method's name, then its arguments separated by single spaces. Numbers
 * are written in decimal and booleans as 1 or 0. A test hands it to the window, drives buttons,
 * menus or keys, then compares the recorded strings with the sequence it expects. Take() returns
 * the list and empties it, so each check sees only the calls made since the previous one.
 * OnWindowClose answers with allowClose, which lets a test permit or refuse a close.
 */
#pragma once
// A window handler that writes down what it was told, one text per call.
#include <string>
#include <vector>

#include "desk/main_window_handler.h"

namespace lingchuan::testing {

class RecordingHandler : public MainWindowHandler {
public:
    // Kept in call order; a repeated call is recorded again rather than merged.
    std::vector<std::string> calls;
    // Starts true, so closes go through; set it false before a close to see the window stay open.
    bool allowClose = true;

    void OnFirstShow() override { calls.push_back("OnFirstShow"); }
    bool OnWindowClose() override {
        calls.push_back("OnWindowClose");
        return allowClose;
    }
    void TracePrice() override { calls.push_back("TracePrice"); }
    void CheckSystem() override { calls.push_back("CheckSystem"); }
    void TrackTimer() override { calls.push_back("TrackTimer"); }
    // Both values are written as unsigned decimals, e.g. OnHotKey(2, 65) records "OnHotKey 2 65".
    void OnHotKey(unsigned modifiers, unsigned key) override {
        calls.push_back("OnHotKey " + std::to_string(modifiers) + " " + std::to_string(key));
    }
    void Connect() override { calls.push_back("Connect"); }
    void ConnectConfig() override { calls.push_back("ConnectConfig"); }
    void SystemConfig() override { calls.push_back("SystemConfig"); }
    void QuickBuy() override { calls.push_back("QuickBuy"); }
    void QuickSale() override { calls.push_back("QuickSale"); }
    void Help() override { calls.push_back("Help"); }
    void Exit() override { calls.push_back("Exit"); }
    void Notice() override { calls.push_back("Notice"); }
    void Version() override { calls.push_back("Version"); }
    void CheckUpdate() override { calls.push_back("CheckUpdate"); }
    // The policy is appended unchanged, so an empty policy records "SkinChosen " with its trailing
    // space.
    void SkinChosen(const std::string& policy) override { calls.push_back("SkinChosen " + policy); }
    void OpenStrategy(int top, int child) override {
        calls.push_back("OpenStrategy " + std::to_string(top) + " " + std::to_string(child));
    }
    void ModifyTask() override { calls.push_back("ModifyTask"); }
    void CancelTask() override { calls.push_back("CancelTask"); }
    void CancelAllTasks() override { calls.push_back("CancelAllTasks"); }
    void Remonitor() override { calls.push_back("Remonitor"); }
    void DeleteSelectedCancelled() override { calls.push_back("DeleteSelectedCancelled"); }
    void DeleteAllCancelled() override { calls.push_back("DeleteAllCancelled"); }
    void AddMyContract() override { calls.push_back("AddMyContract"); }
    void ModifyMyContract() override { calls.push_back("ModifyMyContract"); }
    void DeleteMyContract() override { calls.push_back("DeleteMyContract"); }
    void DeleteSelectedHistory() override { calls.push_back("DeleteSelectedHistory"); }
    void DeleteAllHistory() override { calls.push_back("DeleteAllHistory"); }
    void RefreshPositions() override { calls.push_back("RefreshPositions"); }
    void RefreshAccount() override { calls.push_back("RefreshAccount"); }
    void ShowDetail(int row) override { calls.push_back("ShowDetail " + std::to_string(row)); }
    // SetTransMode(true) records "SetTransMode 1" and SetTransMode(false) records "SetTransMode
    // 0".
    void SetTransMode(bool ticked) override { calls.push_back(std::string("SetTransMode ") + (ticked ? "1" : "0")); }

    // The calls so far, emptied.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

}  // namespace lingchuan::testing

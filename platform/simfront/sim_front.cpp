/*
 * Owns a FrontServer and forwards every call to it. Ports and front addresses are read directly
 * from the server. Each control operation is wrapped in server_->Call with a lambda, so it runs on
 * simfront's thread and finishes before the call returns. The lambdas capture their arguments by
 * reference, which relies on Call finishing before it returns. The destructor calls Stop, so a
 * front that is still running is stopped when it goes out of scope.
 */
#include "platform/simfront/sim_front.h"

#include "platform/simfront/front_server.h"

namespace lingchuan::simfront {

SimFront::SimFront(SimFrontOptions options) : server_(std::make_unique<FrontServer>(std::move(options))) {}

SimFront::~SimFront() { Stop(); }

void SimFront::Start() { server_->Start(); }

void SimFront::Stop() { server_->Stop(); }

std::uint16_t SimFront::tradePort() const { return server_->tradePort(); }
std::uint16_t SimFront::mdPort() const { return server_->mdPort(); }
std::uint16_t SimFront::controlPort() const { return server_->controlPort(); }
std::string SimFront::tradeFront() const { return "tcp://127.0.0.1:" + std::to_string(tradePort()); }
std::string SimFront::mdFront() const { return "tcp://127.0.0.1:" + std::to_string(mdPort()); }

bool SimFront::SetPrice(const PriceStep &step) {
    return server_->Call([&] { return server_->SetPrice(step); });
}

int SimFront::Drop(FrontPort port) {
    return server_->Call([&] { return server_->Drop(port); });
}

void SimFront::SetHeartbeats(FrontPort port, bool on) {
    server_->Call([&] { server_->SetHeartbeats(port, on); });
}

void SimFront::RefuseNextOrder(int errorId, std::string messageUtf8) {
    server_->Call([&] { server_->RefuseNextOrder(errorId, messageUtf8); });
}

std::vector<ReceivedOrder> SimFront::ReceivedOrders() {
    return server_->Call([&] { return server_->ReceivedOrders(); });
}

void SimFront::SetOrderObserver(std::function<void(const ReceivedOrder &)> observer) {
    // The observer is moved inside the lambda, so the handover happens on simfront's thread.
    server_->Call([&] { server_->SetOrderObserver(std::move(observer)); });
}

void SimFront::Tick() {
    server_->Call([&] { server_->Tick(); });
}

FrontCounts SimFront::Counts() {
    return server_->Call([&] { return server_->Counts(); });
}

std::string SimFront::Execute(std::string_view command) {
    return server_->Call([&] { return server_->Execute(command); });
}

}  // namespace lingchuan::simfront

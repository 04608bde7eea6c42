/*
 * Resolves the current context through one plain pointer; a setup context, built on first use,
 * stands in while it is null. A switch also publishes the new context's bus. That copy has its own
 * mutex because posting threads must not touch the unguarded pointer.
 */
#include "platform/host_context.h"

namespace platform {
namespace {

HostContext& setupContext() {
  static HostContext setup;
  return setup;
}

HostContext* current = nullptr;

// Guards which bus is current; worker threads read it when they post.
std::mutex busSwitch;
std::shared_ptr<HostContext::Bus> currentBusPtr;

}  // namespace

HostContext::HostContext() : bus(std::make_shared<Bus>()) {}

std::unique_ptr<HostContext> HostContext::startingFrom(const HostContext& setup) {
  // The new context keeps its own empty bus, so messages pending in setup stay behind.
  auto context = std::make_unique<HostContext>();
  context->screen = setup.screen;
  context->layout.textMeasurer = setup.layout.textMeasurer;
  context->sceneBuilders = setup.sceneBuilders;
  context->sceneOrientations = setup.sceneOrientations;
  return context;
}

HostContext& host() { return current ? *current : setupContext(); }

namespace detail {

void makeHostCurrent(HostContext* context) {
  current = context;
  std::lock_guard lock(busSwitch);
  currentBusPtr = host().bus;
}

std::shared_ptr<HostContext::Bus> currentBus() {
  std::lock_guard lock(busSwitch);
  if (!currentBusPtr) currentBusPtr = setupContext().bus;
  return currentBusPtr;
}

}  // namespace detail
}  // namespace platform

/*
 * Counts non-stock objects and keeps, for each object, the contexts holding it, which the
 * destructor notifies.
 */
#include "platform/graphics/graphics_object.h"

#include <algorithm>

#include "platform/graphics/device_context.h"
#include "platform/graphics/graphics_faults.h"

namespace platform {

GraphicsObject::GraphicsObject(bool stock) : stock_(stock) {
  if (!stock_) graphics_internal::CountObject(+1);
}

GraphicsObject::~GraphicsObject() {
  // Contexts drop their selection of this object before it goes.
  const std::vector<DeviceContext*> holders = std::move(holders_);
  // The list was moved out first, so a context that detaches during this call cannot change the
  // vector being walked.
  for (DeviceContext* dc : holders) dc->ObjectDestroyed(this);
  if (!stock_) graphics_internal::CountObject(-1);
}

void GraphicsObject::AttachTo(DeviceContext* dc) {
  // One entry per context, however often it attaches.
  if (std::find(holders_.begin(), holders_.end(), dc) == holders_.end()) holders_.push_back(dc);
}

void GraphicsObject::DetachFrom(DeviceContext* dc) {
  holders_.erase(std::remove(holders_.begin(), holders_.end(), dc), holders_.end());
}

}  // namespace platform

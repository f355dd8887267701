// The common base of bitmaps, palettes, fonts and brushes: it counts live
// objects for the leak checks of the tests and tells the contexts an object is
// selected into when it goes, so that no context keeps a dangling selection.
#pragma once

#include <vector>

namespace platform {

class DeviceContext;

class GraphicsObject {
 public:
  GraphicsObject(const GraphicsObject&) = delete;
  GraphicsObject& operator=(const GraphicsObject&) = delete;

  // Stock objects belong to the layer; they are never deleted by callers and
  // are not counted as live.
  [[nodiscard]] bool isStock() const { return stock_; }

 protected:
  explicit GraphicsObject(bool stock);
  ~GraphicsObject();

 private:
  friend class DeviceContext;
  void AttachTo(DeviceContext* dc);
  void DetachFrom(DeviceContext* dc);

  bool stock_;
  std::vector<DeviceContext*> holders_;
};

}  // namespace platform

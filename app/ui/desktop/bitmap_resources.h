// The viewer's bitmap and icon resources by number, held as Qt resources.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace resource {
inline constexpr int kAboutDialog = 100;
inline constexpr int kSplashBitmap = 102;
inline constexpr int kMainIcon = 128;
inline constexpr int kToolbarBitmap = 128;
inline constexpr int kUnreadablePreview = 132;
inline constexpr int kProtectedPreview = 133;
}  // namespace resource

// The Qt resource path of bitmap `number`.
QString BitmapResourcePath(int number);

// The Qt resource path of icon `number` in one of its sizes (16, 32, 48).
QString IconResourcePath(int number, int size);

// Bitmap `number`; a null image when there is none.
QImage LoadBitmapImage(int number);

// Icon `number` in every size it is held in; a null icon when there is none.
QIcon LoadIconResource(int number);

// The Qt resource path of bitmap `number` drawn at twice the size, for screens
// of twice the density.
QString HighDensityBitmapResourcePath(int number);

// The toolbar bitmap cut into its 23 x 23 pictures, the system's transparent
// grey made transparent; each icon also holds the 46 x 46 picture of the
// high-density bitmap (device pixel ratio 2) when that is there. Empty when the bitmap is missing
// or too small for `count` pictures.
QList<QIcon> LoadToolbarIcons(int count);

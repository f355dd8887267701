// An ICC profile for the colour that a file states by code points alone
// (ITU-T H.273 colour primaries and transfer characteristics: the nclx colour
// box of HEIF and AVIF) and not by a profile of its own, made with lcms2, so
// that the one colour step shows and stores such a picture as it does one
// that embeds its profile.
#pragma once

#include <lcms2.h>

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace cicp {

// The H.273 codes this knows.
inline constexpr int kPrimariesBt709 = 1;
inline constexpr int kPrimariesUnspecified = 2;
inline constexpr int kTransferUnspecified = 2;

struct Chromaticities {
  cmsCIExyY white;
  cmsCIExyYTRIPLE primaries;
};

// Colour primaries by their H.273 code; false for a code not listed.
[[nodiscard]] inline bool ChromaticitiesOf(int code, Chromaticities& c) {
  constexpr cmsCIExyY kD65{0.3127, 0.3290, 1.0};
  auto set = [&c](cmsCIExyY white, double rx, double ry, double gx, double gy, double bx,
                  double by) {
    c.white = white;
    c.primaries = {{rx, ry, 1.0}, {gx, gy, 1.0}, {bx, by, 1.0}};
  };
  switch (code) {
    case 4: set({0.310, 0.316, 1.0}, 0.67, 0.33, 0.21, 0.71, 0.14, 0.08); return true;  // BT.470 M
    case 5: set(kD65, 0.64, 0.33, 0.29, 0.60, 0.15, 0.06); return true;        // BT.601 625 lines
    case 6:                                                                    // BT.601 525 lines
    case 7: set(kD65, 0.630, 0.340, 0.310, 0.595, 0.155, 0.070); return true;  // SMPTE 240M
    case 9: set(kD65, 0.708, 0.292, 0.170, 0.797, 0.131, 0.046); return true;  // BT.2020, BT.2100
    case 11:                                                                   // DCI-P3
      set({0.314, 0.351, 1.0}, 0.680, 0.320, 0.265, 0.690, 0.150, 0.060);
      return true;
    case 12: set(kD65, 0.680, 0.320, 0.265, 0.690, 0.150, 0.060); return true;  // Display P3
    case 22: set(kD65, 0.630, 0.340, 0.295, 0.605, 0.155, 0.077); return true;  // EBU 3213
    default: return false;
  }
}

struct ToneCurveDeleter {
  void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};
struct ProfileDeleter {
  void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using ToneCurve = std::unique_ptr<cmsToneCurve, ToneCurveDeleter>;
using Profile = std::unique_ptr<void, ProfileDeleter>;

// The curve from coded values to light of a transfer characteristic; null
// for the ones a profile does not describe (PQ and HLG, which need a display
// of high dynamic range) and unknown codes.
[[nodiscard]] inline ToneCurve CurveOf(int code) {
  switch (code) {
    case kTransferUnspecified:
    case 13: {  // sRGB; also taken for a file that says nothing
      const cmsFloat64Number srgb[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
      return ToneCurve(cmsBuildParametricToneCurve(nullptr, 4, srgb));
    }
    case 1:
    case 6:
    case 14:
    case 15: {  // BT.709 and the ones that share its curve, as decoders invert it
      const cmsFloat64Number bt709[5] = {1.0 / 0.45, 1.0 / 1.099, 0.099 / 1.099, 1.0 / 4.5, 0.081};
      return ToneCurve(cmsBuildParametricToneCurve(nullptr, 4, bt709));
    }
    case 4: return ToneCurve(cmsBuildGamma(nullptr, 2.2));
    case 5: return ToneCurve(cmsBuildGamma(nullptr, 2.8));
    case 8: return ToneCurve(cmsBuildGamma(nullptr, 1.0));
    default: return nullptr;
  }
}

// The profile of these code points; empty when they are sRGB's (or say
// nothing of the primaries), for codes this does not know, and when lcms2
// fails.
[[nodiscard]] inline std::vector<std::uint8_t> ProfileOfCodePoints(int primaries, int transfer) {
  if (primaries == kPrimariesBt709 || primaries == kPrimariesUnspecified) return {};
  Chromaticities c;
  if (!ChromaticitiesOf(primaries, c)) return {};
  const ToneCurve curve = CurveOf(transfer);
  if (!curve) return {};
  cmsToneCurve* curves[3] = {curve.get(), curve.get(), curve.get()};
  const Profile profile(cmsCreateRGBProfile(&c.white, &c.primaries, curves));
  if (!profile) return {};
  // Version 2, which every reader of profiles takes.
  cmsSetProfileVersion(profile.get(), 2.1);
  cmsUInt32Number size = 0;
  if (cmsSaveProfileToMem(profile.get(), nullptr, &size) == 0 || size == 0) return {};
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(size);
  } catch (const std::bad_alloc&) {
    return {};
  }
  if (cmsSaveProfileToMem(profile.get(), bytes.data(), &size) == 0) return {};
  bytes.resize(size);
  return bytes;
}

}  // namespace cicp

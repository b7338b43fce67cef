#pragma once
#include <vector>

namespace halvane {

// A few descriptors held open on /dev/null so that they can be handed back when the process has
// run out: a window that must open a message box (which needs pipes and an event loop of its
// own) about a failure for lack of descriptors releases them first and takes them again after.
class DescriptorReserve {
 public:
  static constexpr int kDescriptors = 16;

  // The program's reserve, taken on first use: first thing in main, so that it holds the lowest
  // descriptor numbers, the ones still below a lowered limit.
  static DescriptorReserve& ForProgram();

  DescriptorReserve();
  ~DescriptorReserve();
  DescriptorReserve(const DescriptorReserve&) = delete;
  DescriptorReserve& operator=(const DescriptorReserve&) = delete;

  // How many it holds now.
  int Held() const { return static_cast<int>(descriptors_.size()); }
  // Closes every descriptor it holds.
  void Release();
  // Opens again as many as the limit allows, up to kDescriptors.
  void Retake();

 private:
  std::vector<int> descriptors_;
};

// Releases the reserve for the life of the object, then takes it again.
class ReserveReleased {
 public:
  explicit ReserveReleased(DescriptorReserve& reserve) : reserve_(reserve) { reserve_.Release(); }
  ~ReserveReleased() { reserve_.Retake(); }
  ReserveReleased(const ReserveReleased&) = delete;
  ReserveReleased& operator=(const ReserveReleased&) = delete;

 private:
  DescriptorReserve& reserve_;
};

}  // namespace halvane

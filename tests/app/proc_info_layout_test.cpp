/*
 * Pins the process information dialog's control rectangles, label corners and caption texts to
 * fixed values. It also checks DialogPlace, which centres a dialog on its owner and keeps it
 * inside the work area.
 */
#include "app/proc_info_layout.h"

#include <gtest/gtest.h>

#include "app/form_proc_info.h"

namespace halvane {
namespace {

TEST(ProcInfoLayoutTest, TheControlsHaveTheirPlaces) {
  EXPECT_EQ(kImage1Place, (LayoutRect{16, 16, 32, 32}));
  EXPECT_EQ(kShape1Place, (LayoutRect{8, 114, 409, 1}));
  EXPECT_EQ(kLabel5Place, (LayoutRect{10, 121, 54, 14}));
  EXPECT_EQ(kEPathPlace, (LayoutRect{8, 140, 409, 20}));
  EXPECT_EQ(kLabLocatePlace, (LayoutRect{12, 179, 48, 14}));
  EXPECT_EQ(kShape2Place, (LayoutRect{8, 198, 409, 1}));
  EXPECT_EQ(kBTNOKPlace, (LayoutRect{321, 202, 97, 26}));
  // The OK button must fit within the dialog's client size.
  EXPECT_LE(kBTNOKPlace.Right(), TFormProcInfo::kClientWidth);
  EXPECT_LE(kBTNOKPlace.Bottom(), TFormProcInfo::kClientHeight);
}

TEST(ProcInfoLayoutTest, TheFilledLabelsStartAtTheirCorners) {
  EXPECT_EQ(ProcInfoLabelCorner(ProcInfoLabel::LabExe), (LayoutRect{80, 16}));
  EXPECT_EQ(ProcInfoLabelCorner(ProcInfoLabel::LabExeDes), (LayoutRect{80, 45}));
  EXPECT_EQ(ProcInfoLabelCorner(ProcInfoLabel::LabPID), (LayoutRect{80, 69}));
  EXPECT_EQ(ProcInfoLabelCorner(ProcInfoLabel::Labcomp), (LayoutRect{80, 91}));
}

TEST(ProcInfoLayoutTest, TheFixedTextsAreTheDialogs) {
  EXPECT_STREQ(kLabel5Caption, "文件路径: ");
  EXPECT_STREQ(kLabLocateCaption, "定位文件");
  EXPECT_STREQ(kBTNOKCaption, "确定");
}

TEST(ProcInfoLayoutTest, TheDialogIsCentredOnItsOwner) {
  const LayoutRect work{0, 0, 1920, 1040};
  // Centred: x = 100 + (800 - 400) / 2 = 300 and y = 200 + (500 - 300) / 2 = 300.
  EXPECT_EQ(DialogPlace({100, 200, 800, 500}, work, 400, 300), (LayoutRect{300, 300, 400, 300}));
}

TEST(ProcInfoLayoutTest, TheDialogStaysInsideTheWorkArea) {
  const LayoutRect work{0, 0, 1920, 1040};
  // Centring over this owner gives -400, -300, which moves to the work area's corner at 0, 0.
  EXPECT_EQ(DialogPlace({-500, -400, 600, 500}, work, 400, 300), (LayoutRect{0, 0, 400, 300}));
  // Centring gives 1800, 1000; the furthest allowed corner is 1920 - 400 = 1520 and 1040 - 300 =
  // 740.
  EXPECT_EQ(DialogPlace({1700, 900, 600, 500}, work, 400, 300), (LayoutRect{1520, 740, 400, 300}));
  // Larger than the work area: its top-left corner at the work area's.
  EXPECT_EQ(DialogPlace({100, 100, 200, 200}, {10, 20, 300, 200}, 400, 300),
            (LayoutRect{10, 20, 400, 300}));
}

}  // namespace
}  // namespace halvane

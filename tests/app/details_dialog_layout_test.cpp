/*
 * Pins the details dialog's layout: each control's rectangle, the corners where the filled labels
 * start, the fixed captions, and where DialogPlace puts the dialog. LayoutRect's numbers read as
 * left, top, width and height, as the Right and Bottom checks and the centring cases show.
 */
#include "app/details_dialog_layout.h"

#include <gtest/gtest.h>

#include "app/details_dialog_controller.h"

namespace halvane {
namespace {

TEST(DetailsDialogLayoutTest, TheControlsHaveTheirPlaces) {
  EXPECT_EQ(kIconPicturePlace, (LayoutRect{16, 16, 32, 32}));
  EXPECT_EQ(kShape1Place, (LayoutRect{8, 114, 409, 1}));
  EXPECT_EQ(kPathCaptionPlace, (LayoutRect{10, 121, 54, 14}));
  EXPECT_EQ(kProgramPathPlace, (LayoutRect{8, 140, 409, 20}));
  EXPECT_EQ(kLocateLinkPlace, (LayoutRect{12, 179, 48, 14}));
  EXPECT_EQ(kShape2Place, (LayoutRect{8, 198, 409, 1}));
  EXPECT_EQ(kOkButtonPlace, (LayoutRect{321, 202, 97, 26}));
  // The OK button ends at 321+97 = 418 across and 202+26 = 228 down, which must fit inside the
  // client area.
  EXPECT_LE(kOkButtonPlace.Right(), DetailsDialogController::kClientWidth);
  EXPECT_LE(kOkButtonPlace.Bottom(), DetailsDialogController::kClientHeight);
}

TEST(DetailsDialogLayoutTest, TheFilledLabelsStartAtTheirCorners) {
  EXPECT_EQ(DetailsLabelCorner(DetailsLabel::ProgramName), (LayoutRect{80, 16}));
  EXPECT_EQ(DetailsLabelCorner(DetailsLabel::ProgramDescription), (LayoutRect{80, 45}));
  EXPECT_EQ(DetailsLabelCorner(DetailsLabel::ProcessId), (LayoutRect{80, 69}));
  EXPECT_EQ(DetailsLabelCorner(DetailsLabel::CompanyName), (LayoutRect{80, 91}));
}

TEST(DetailsDialogLayoutTest, TheFixedTextsAreTheDialogs) {
  EXPECT_STREQ(kPathCaption, "文件路径: ");
  EXPECT_STREQ(kLocateCaption, "定位文件");
  EXPECT_STREQ(kOkCaption, "确定");
}

TEST(DetailsDialogLayoutTest, TheDialogIsCentredOnItsOwner) {
  const LayoutRect work{0, 0, 1920, 1040};
  // An owner at 100,200 sized 800x500 has its centre at 500,450, so a 400x300 dialog centred there
  // starts at 300,300.
  EXPECT_EQ(DialogPlace({100, 200, 800, 500}, work, 400, 300), (LayoutRect{300, 300, 400, 300}));
}

TEST(DetailsDialogLayoutTest, TheDialogStaysInsideTheWorkArea) {
  const LayoutRect work{0, 0, 1920, 1040};
  // Centred on the first owner, the dialog would start at -400,-300, so it is moved to the work
  // area's corner. For the second owner, 1520 = 1920-400 and 740 = 1040-300 are the largest
  // corners that keep it inside.
  EXPECT_EQ(DialogPlace({-500, -400, 600, 500}, work, 400, 300), (LayoutRect{0, 0, 400, 300}));
  EXPECT_EQ(DialogPlace({1700, 900, 600, 500}, work, 400, 300), (LayoutRect{1520, 740, 400, 300}));
  // Larger than the work area: its top-left corner at the work area's.
  EXPECT_EQ(DialogPlace({100, 100, 200, 200}, {10, 20, 300, 200}, 400, 300),
            (LayoutRect{10, 20, 400, 300}));
}

}  // namespace
}  // namespace halvane

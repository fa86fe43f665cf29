/*
 * Turns the stored numbers of a skin into values that painting can use: system colours into RGB,
 * and an image's rectangle, frame count and mask type into the rectangle of one state frame.
 * StateFrameRect builds on MaskFrameWidth and MaskFrameHeight, so all three agree on the layout.
 * The colour resolver is the one piece of changeable state; the captions and class categories are
 * constant tables.
 */
#include "core/skin_records.h"

#include <algorithm>

#include "core/pixel_math.h"
#include "core/skin_errors.h"

namespace qv::skin {

namespace {

// The classic Windows system colours (COLOR_* 0..30) in colour order, used until the GDI
// glue installs the live look-up.
constexpr TColor kClassicSysColors[31] = {
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
    0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0xFF9933, 0xC8D0D4};

TColor ClassicResolver(int index) {
  // Any index from 0 to 255 can arrive here, so those past the table give black.
  if (index < 0 || index > 30) return 0;
  return kClassicSysColors[index];
}

TacColorResolver g_resolver = &ClassicResolver;

}  // namespace

// Null brings back the classic palette, so the pointer is never null and SkinColorToRGB can call
// it unchecked.
void SetSkinColorResolver(TacColorResolver resolver) { g_resolver = resolver ? resolver : &ClassicResolver; }

TColor SkinColorToRGB(TColor c) {
  if (c >= 0) return c;
  // The low byte is the index: $8000000F gives 15, which is $C8D0D4 in the classic palette.
  return g_resolver(c & 0xFF);
}

int32_t MaskFrameWidth(const TsMaskData& m) {
  int32_t w = RectWidth(m.R);
  if (m.ImageCount == 0) return 0;
  if (m.ImageCount == 1) return w;
  // Division truncates: a width of 100 with 3 frames gives 33, and the last column belongs to no
  // frame.
  return w / m.ImageCount;
}

int32_t MaskFrameHeight(const TsMaskData& m) {
  int32_t h = RectHeight(m.R);
  if (m.MaskType == -1) return 0;
  if (m.MaskType == 0) return h;
  if (m.MaskType == 1) return h / 2;
  // Widened before adding, so the largest mask type cannot overflow. Type 2 means 3 rows: a height
  // of 90 gives 30.
  int32_t rows = static_cast<int32_t>(m.MaskType) + 1;
  if (rows <= 0) return 0;  // other negative mask types: no state image
  return h / rows;
}

PixRect StateFrameRect(const TsMaskData& m, int32_t state) {
  const int32_t fw = MaskFrameWidth(m), fh = MaskFrameHeight(m);
  // The inner max keeps the upper limit at 0 or more when there are no frames, as std::clamp
  // needs.
  const int32_t s = std::clamp<int32_t>(state, 0, std::max<int32_t>(m.ImageCount, 1) - 1);
  // Summed in 64 bits so that extreme rectangles cannot overflow. With Left 10, width 90 and 3
  // frames, state 5 becomes 2 and the frame spans 70 to 100.
  const int64_t left = int64_t(m.R.Left) + int64_t(fw) * s;
  return {Clamp32(left), m.R.Top, Clamp32(left + fw), Clamp32(int64_t(m.R.Top) + fh)};
}


const std::array<TacCaption, 54> kSkinCaptions = {{
    {kCapRestore, "Restore"}, {kCapMove, "Move"}, {kCapSize, "Size"}, {kCapMinimize, "Minimize"},
    {kCapMaximize, "Maximize"}, {kCapClose, "Close"}, {kCapAvailableSkins, "Available skins"},
    {kCapInternal, "(internal)"},
    {58992, "OK"}, {58991, "Cancel"}, {58990, "&Help"}, {58970, "File open"},
    {58962, "Error setting %s.Count"},
    {58961, "Listbox (%s) style must be virtual in order to set Count"},
    {58960, "Add to custom colors set"}, {58959, "Define colors"}, {58958, "Main palette :"},
    {58957, "Additional colors :"}, {58956, "Color"}, {58955, "Red :"}, {58954, "Green :"},
    {58953, "Blue :"}, {58952, "Decimal - "}, {58951, "Hex - "},
    {58950, "TsFrameAdapter adapter must be placed on the handled frame"},
    {58949, "Hint Designer Form"}, {58948, "Preserved settings :"}, {58947, "Style :"},
    {58946, "Bevel width"}, {58945, "Blur"}, {58944, "Arrow length"}, {58943, "Horiz. margin"},
    {58942, "Vert. margin"}, {58941, "Corners radius"}, {58940, "Max width"},
    {58939, "Pause hide (ms)"}, {58938, "Percent"}, {58937, "Offset"}, {58936, "Transparency"},
    {58935, "No picture available"}, {58934, "Font"}, {58933, "Texture"},
    {58932, "Load from file"}, {58931, "Save to file as..."}, {58930, "Color"},
    {58929, "Top border"}, {58928, "Bottom border"}, {58927, "Shadow"}, {58926, "Background"},
    {58925, "Gradient"}, {58924, "Preview of the future hint window"}, {0, "Root :"},
    {58911, "Select directory"}, {58910, "Create"},
}};

// Searches by id because texts repeat: "Color" stands under two ids.
const char* SkinCaption(int id) {
  for (const auto& c : kSkinCaptions)
    if (c.Id == id) return c.Text;
  return nullptr;
}

const std::array<TacThirdPartyCategory, 18> kThirdPartyCategories = {{
    {"Edit", "ThirdEdits", " "},           {"Button", "ThirdButtons", "TButton"},
    {"BitBtn", "ThirdBitBtns", " "},       {"CheckBox", "ThirdCheckBoxes", " "},
    {"ComboBox", "ThirdComboBoxes", " "},  {"Grid", "ThirdGrids", " "},
    {"GroupBox", "ThirdGroupBoxes", " "},  {"ListView", "ThirdListViews", " "},
    {"Panel", "ThirdPanels", " "},         {"TreeView", "ThirdTreeViews", " "},
    {"wwEdit", "ThirdWWEdits", " "},       {"GridEh", "ThirdGridEh", " "},
    {"VirtualTree", "ThirdVirtualTrees", " "}, {"PageControl", "ThirdPageControl", " "},
    {"TabControl", "ThirdTabControl", " "}, {"ToolBar", "ThirdToolBar", " "},
    {"StatusBar", "ThirdStatusBar", " "},  {"SpeedButton", "ThirdSpeedButton", " "},
}};

// Works in place and must run once per picture: at alpha 128 a channel of 100 becomes 50, and a
// second pass would make it 25.
void PremultiplyAlpha(TacSkinImage& img) { PremultiplyPixels(img.Pixels.data(), img.Pixels.data(), img.Pixels.size()); }

}  // namespace qv::skin

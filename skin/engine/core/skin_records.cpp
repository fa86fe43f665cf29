#include "core/skin_records.h"

#include "core/skin_errors.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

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
  if (index < 0 || index > 30) return 0;
  return kClassicSysColors[index];
}

TacColorResolver g_resolver = &ClassicResolver;

}  // namespace

void SetSkinColorResolver(TacColorResolver resolver) { g_resolver = resolver ? resolver : &ClassicResolver; }

TColor SkinColorToRGB(TColor c) {
  if (c >= 0) return c;
  return g_resolver(c & 0xFF);
}

int32_t MaskFrameWidth(const TsMaskData& m) {
  int32_t w = RectWidth(m.R);
  if (m.ImageCount == 0) return 0;
  if (m.ImageCount == 1) return w;
  return w / m.ImageCount;
}

int32_t MaskFrameHeight(const TsMaskData& m) {
  int32_t h = RectHeight(m.R);
  if (m.MaskType == -1) return 0;
  if (m.MaskType == 0) return h;
  if (m.MaskType == 1) return h / 2;
  int32_t rows = static_cast<int32_t>(m.MaskType) + 1;
  if (rows <= 0) return 0;  // other negative mask types: no state image
  return h / rows;
}


const std::array<TacCaption, 54> kSkinCaptions = {{
    {58981, "Restore"}, {58980, "Move"}, {58979, "Size"}, {58978, "Minimize"},
    {58977, "Maximize"}, {58976, "Close"}, {58964, "Available skins"}, {58963, "(internal)"},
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

uint32_t PremultipliedPixel(uint32_t p) {
  const uint32_t a = p >> 24;
  if (IsExactHole(p) || a == 255) return p;
  auto ch = [a](uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (ch((p >> 16) & 0xFF) << 16) | (ch((p >> 8) & 0xFF) << 8) | ch(p & 0xFF);
}

void PremultiplyAlpha(TacSkinImage& img) {
  uint32_t* p = img.Pixels.data();
  const size_t n = img.Pixels.size();
  size_t i = 0;
#if defined(__SSE2__) || defined(_M_X64)
  // Four pixels at a time in 16-bit lanes: c * a + 127 fits, and for x up to 255 * 255 + 127
  // x / 255 == (x + 1 + (x >> 8)) >> 8. Alpha itself and the exact hole colour are kept.
  const __m128i zero = _mm_setzero_si128(), bias = _mm_set1_epi16(127), one = _mm_set1_epi16(1);
  const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u)), hole = _mm_set1_epi32(int(kHoleColor));
  auto times = [&](__m128i c) {  // two pixels' channels times their alpha, rounded / 255
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xFF), 0xFF);
    const __m128i x = _mm_add_epi16(_mm_mullo_epi16(c, a), bias);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
  };
  // Runs of opaque pixels stay as they are; runs of alpha 0 become 0 but for exact holes.
  for (; i + 4 <= n; i += 4) {
    const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i alpha = _mm_and_si128(px, alphaMask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) continue;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_and_si128(_mm_cmpeq_epi32(px, hole), px));
      continue;
    }
    const __m128i q = _mm_packus_epi16(times(_mm_unpacklo_epi8(px, zero)), times(_mm_unpackhi_epi8(px, zero)));
    const __m128i withAlpha = _mm_or_si128(_mm_andnot_si128(alphaMask, q), _mm_and_si128(px, alphaMask));
    const __m128i isHole = _mm_cmpeq_epi32(px, hole);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i),
                     _mm_or_si128(_mm_and_si128(isHole, px), _mm_andnot_si128(isHole, withAlpha)));
  }
#endif
  for (; i < n; ++i) p[i] = PremultipliedPixel(p[i]);
}

}  // namespace qv::skin
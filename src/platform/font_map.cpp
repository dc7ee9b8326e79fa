// The face names the windows use, mapped to installed fonts via fontconfig.
#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/text.h"

namespace plat::text {

namespace {

struct FaceEntry {
  const char* faceName;
  std::vector<const char*> families;  // tried in order
};

// Families the unknown names and the gothic face fall back to.
const std::vector<const char*> kGothic = {"IPAPGothic"};

const std::vector<FaceEntry>& FaceTable() {
  static const std::vector<FaceEntry> table = {
      {"ＭＳ Ｐゴシック", kGothic},
      {"ＭＳ Ｐ明朝", {"IPAPMincho"}},
      {"ＤＦＰPOP1体", {"RocknRoll One", "MotoyaLMaru", "M+ 1c", "IPAPGothic"}},
      {"ＤＦPOP1体", {"RocknRoll One", "MotoyaLMaru", "M+ 1c", "IPAPGothic"}},
      {"ＤＦＰまるもじ体", {"MotoyaLMaru", "RocknRoll One", "IPAPGothic"}},
      {"ＤＦまるもじ体", {"MotoyaLMaru", "RocknRoll One", "IPAPGothic"}},
      {"魚石行書", {"KouzanBrushFontGyousyo", "KouzanBrushFont", "IPAPMincho"}},
  };
  return table;
}

std::string ToLower(std::string s) {
  for (char& ch : s) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return s;
}

// The file of an installed family, "" when fontconfig only offers a
// substitute under another family name.
std::string FileOfFamily(FcConfig* config, const char* family) {
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pat, &result);
  std::string file;
  if (match != nullptr) {
    const std::string wanted = ToLower(family);
    FcChar8* fam = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
      if (ToLower(reinterpret_cast<const char*>(fam)) == wanted) {
        FcChar8* f = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch) file = reinterpret_cast<const char*>(f);
        break;
      }
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return file;
}

// fontconfig's best Japanese sans face, whatever its family.
std::string BestJapaneseSans(FcConfig* config) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("sans:lang=ja"));
  if (pat == nullptr) return "";
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pat, &result);
  std::string file;
  FcChar8* f = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch) file = reinterpret_cast<const char*>(f);
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pat);
  return file;
}

// The file of a list of families: the first one installed, else
// fontconfig's best Japanese sans face.
std::string FileOfFamilies(FcConfig* config, const std::vector<const char*>& families) {
  for (const char* fam : families) {
    std::string file = FileOfFamily(config, fam);
    if (!file.empty()) return file;
  }
  return BestJapaneseSans(config);
}

}  // namespace

// Bold and italic are drawn synthetically on the regular face (the IPA faces
// have no bold), so the file depends on the face name alone. Loading
// fontconfig's configuration costs far more than all the look-ups, so every
// face of the table is resolved under the one configuration the first call
// loads; any other name takes the gothic face's file.
std::string ResolveFace(const std::string& faceName, bool /*bold*/, bool /*italic*/) {
  static std::mutex mutex;
  static std::map<std::string, std::string> files;
  static std::string fallback;
  static bool resolved = false;
  std::lock_guard<std::mutex> lock(mutex);
  if (!resolved) {
    resolved = true;
    if (FcConfig* config = FcInitLoadConfigAndFonts()) {
      fallback = FileOfFamilies(config, kGothic);
      for (const FaceEntry& e : FaceTable()) files.emplace(e.faceName, FileOfFamilies(config, e.families));
      FcConfigDestroy(config);
    }
  }
  auto it = files.find(faceName);
  return it != files.end() ? it->second : fallback;
}

}  // namespace plat::text

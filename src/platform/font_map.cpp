// The face names the windows use, mapped to installed fonts via fontconfig.
#include <fontconfig/fontconfig.h>

#include <future>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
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

// Every face of the table, resolved under one configuration: loading
// fontconfig's configuration costs far more than all the look-ups.
struct FaceFiles {
  std::map<std::string, std::string> files;
  std::string fallback;
};

FaceFiles LoadFaceFiles() {
  FaceFiles out;
  if (FcConfig* config = FcInitLoadConfigAndFonts()) {
    out.fallback = FileOfFamilies(config, kGothic);
    for (const FaceEntry& e : FaceTable()) out.files.emplace(e.faceName, FileOfFamilies(config, e.families));
    FcConfigDestroy(config);
  }
  return out;
}

std::mutex g_facesMutex;
std::future<FaceFiles> g_facesAhead;  // the look-up under way, once started
FaceFiles g_faces;
bool g_resolved = false;

}  // namespace

void ResolveFacesAhead() {
  std::lock_guard<std::mutex> lock(g_facesMutex);
  if (g_resolved || g_facesAhead.valid()) return;
  try {
    g_facesAhead = std::async(std::launch::async, LoadFaceFiles);
  } catch (const std::system_error&) {
    // No thread to spare: the first print looks them up itself.
  }
}

// Bold and italic are drawn synthetically on the regular face (the IPA faces
// have no bold), so the file depends on the face name alone. Any name outside
// the table takes the gothic face's file. The first call takes the look-up
// ResolveFacesAhead started, or makes it itself.
std::string ResolveFace(const std::string& faceName, bool /*bold*/, bool /*italic*/) {
  std::lock_guard<std::mutex> lock(g_facesMutex);
  if (!g_resolved) {
    g_faces = g_facesAhead.valid() ? g_facesAhead.get() : LoadFaceFiles();
    g_resolved = true;
  }
  auto it = g_faces.files.find(faceName);
  return it != g_faces.files.end() ? it->second : g_faces.fallback;
}

}  // namespace plat::text

#include "stage_model/common_palette.h"

#include <algorithm>
#include <string>

#include "data/game_path.h"
#include "platform/text_encoding.h"
#include "report/log.h"

namespace qm {

namespace {
using P = cCommonPalette;

template <class Definition>
void Resolve(std::vector<Definition>& list, const PaletteSources& sources) {
    for (Definition& definition : list) {
        definition.ApplyInheritance(sources);
        definition.Normalise(sources);
    }
    list[0].ResetAsNone();
    // Common definitions never inherit: what they took at this load is
    // theirs from now on.
    for (Definition& definition : list) std::fill(definition.inheritFlags.begin(), definition.inheritFlags.end(), 0);
}
}  // namespace

cCommonPalette::cCommonPalette() : blocks(1), charas(1), items(1) {}

const Layout& cCommonPalette::GetLayout() const {
    static const Layout layout{{
        RecordList<&P::blocks>("blocks"),
        RecordList<&P::charas>("charas"),
        RecordList<&P::items>("items"),
    }};
    return layout;
}

void cCommonPalette::Normalise() {
    // The stage palette of whatever stage comes later is not known here:
    // references to it wait for that stage.
    const PaletteSources sources{Lists(), {}};
    PadPaletteList(blocks);
    PadPaletteList(charas);
    PadPaletteList(items);
    Resolve(blocks, sources);
    Resolve(charas, sources);
    Resolve(items, sources);
}

void cCommonPalette::RemoveTestPlayFlows() {
    for (cEdChara& chara : charas) chara.RemoveTestPlayFlows();
    for (cEdItem& item : items) item.RemoveTestPlayFlows();
}

cCommonPalette& CommonPalette() {
    static cCommonPalette palette;
    return palette;
}

bool LoadCommonPalette(cCommonPalette& palette, std::string_view gamePath, bool keepTestPlayFlows) {
    // Read into a fresh palette, so that a failed read leaves nothing
    // half-read behind.
    cCommonPalette loaded;
    const std::optional<std::filesystem::path> file = ResolveGamePath(gamePath, PathSource::Program);
    if (!file || !loaded.Load(*file)) {
        static const std::string failed = Utf8ToCp932("%s のロードに失敗！");
        LogError(failed.c_str(), std::string(gamePath).c_str());
        return false;
    }
    if (!keepTestPlayFlows) loaded.RemoveTestPlayFlows();
    palette = std::move(loaded);
    return true;
}

}  // namespace qm

// Stand-ins until the item and magic windows are merged.
#include "battle/magic_calls.h"
namespace game {
void UseStockedItem(int) {}
void CastImmediateFromStock(int) {}
void ClearMagicWindow() {}
void ReshowMagicWindow() {}
}

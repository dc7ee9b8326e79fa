// Stand-in until the title window is merged: shows nothing.
namespace game {
void ShowTitleWindow() {}
}  // namespace game

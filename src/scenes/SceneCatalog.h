#pragma once

namespace platform {
class SceneManager;
}

// Registers every scene of the game under its name and build index:
//   0  "Launch"     splash, then the menu
//   1  "MainMenu"   menus, selection, armoury, loading bar
//   5  "Game_Play"  the hunt; Continue and New game load it by this index
// Indexes 2 to 4 hold no scene (a load of them logs that it is not
// registered); "TestRange", the renderer's showcase, has no index. It also
// points the hunt at the armoury's rifle (GamePlay_UI_Handler::SelectedRifle
// at Guns_Selection::g_no).
class SceneCatalog {
public:
    static void registerAll(platform::SceneManager& scenes);
};

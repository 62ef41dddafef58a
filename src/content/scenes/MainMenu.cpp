#include "content/scenes/MainMenu.h"

#include <cctype>
#include <cmath>

#include "content/characters/CharacterTemplates.h"
#include "content/input/PlayerActions.h"
#include "content/scenes/menu/MenuTabs.h"
#include "content/scenes/menu/TopBar.h"
#include "content/sounds/Synth.h"
#include "content/ui/Adverts.h"
#include "content/ui/BackKey.h"
#include "content/ui/ButtonLooks.h"
#include "content/ui/Channels.h"
#include "content/ui/Icons.h"
#include "content/ui/Palette.h"
#include "content/ui/Popups.h"
#include "content/ui/Spinner.h"
#include "content/ui/Styles.h"
#include "content/ui/VolumeToggle.h"
#include "content/world/LevelKit.h"
#include "content/world/Orbit.h"
#include "content/world/Props.h"
#include "core/audio/AudioManager.h"
#include "core/flow/GameManager.h"
#include "core/input/InputManager.h"
#include "core/ui/UIAnimator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/net/NetworkController.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "progression/save/CloudSaveManager.h"
#include "progression/save/CloudSaveMirror.h"
#include "progression/save/PlayGamesAuthenticator.h"
#include "session/levels/LevelSelector.h"
#include "session/menu/SelectionWidgets.h"
#include "session/network/NetworkDiscovery.h"
#include "session/network/NetworkUI.h"

namespace Content {

namespace {

/// The save manager with its cloud mirror; both are kept across loads from the first visit on.
void SaveServices(Scene& scene) {
    auto& object = scene.AddObject("CloudSaveManager");
    object.AddComponent<CloudSaveManager>();
    object.AddComponent<CloudSaveMirror>();
}

/// Signs in at every visit, which loads the saved game.
PlayGamesAuthenticator& SignIn(Scene& scene) {
    return scene.AddObject("PlayGamesAuthenticator").AddComponent<PlayGamesAuthenticator>();
}

using namespace Styles;
using UI::Animator::PopupAnimator;
using UI::Animator::SlideAnimator;

/// Answers the quit channel by quitting through the game-flow hub.
void QuitWiring(Scene& scene) {
    auto& listener = scene.AddObject("Quit Wiring").AddComponent<EventChannel::EventListener<>>();
    listener.eventChannelSO = Channels::Current().quitRequested;
    listener.responseEvent = std::vector<EventChannel::EventListener<>::Response>{[](EventChannel::Empty) {
        if (auto game = Managers::GameManager::Instance()) game->QuitApplication();
    }};
}

// The sources' volumes; the settings switch each between this and silence.
constexpr float MusicVolume = 0.55f;
constexpr float EffectsVolume = 0.9f;

void Services(Scene& scene) {
    scene.AddObject("GameManager").AddComponent<Managers::GameManager>();

    SceneObject& audio = scene.AddObject("AudioManager");
    auto& music = audio.AddChild("Music").AddComponent<AudioSource>();
    music.volume = MusicVolume;
    auto& effects = audio.AddChild("Effects").AddComponent<AudioSource>();
    effects.volume = EffectsVolume;
    auto& manager = audio.AddComponent<Managers::AudioManager>();
    manager.musicSource = &music;
    manager.sfxSource = &effects;
    manager.soundData = SoundCatalogue();

    SceneObject& input = scene.AddObject("InputManager");
    input.AddComponent<PlayerInput>().actions = PlayerActions();
    input.AddComponent<Services::InputManager>();
}

/// The session's manager with its discovery; the host-and-join panel keeps the first menu's pair across loads.
std::pair<NetworkController&, UI::Network::NetworkDiscovery&> NetworkServices(Scene& scene) {
    SceneObject& object = scene.AddObject("NetworkManager");
    auto& manager = object.AddComponent<NetworkController>();
    manager.networkTemplates = Characters::NetworkTemplates();
    auto& discovery = object.AddComponent<UI::Network::NetworkDiscovery>();
    scene.AddObject("Debug Host Keys").AddComponent<General::StartHostButton>();
    return {manager, discovery};
}

/// Soft glow, dark corners and a touch of colour fringe; the player's character pulses these in a level.
std::shared_ptr<PostProcessProfile> ScreenLook() {
    auto profile = std::make_shared<PostProcessProfile>();
    auto& bloom = profile->Add<Bloom>();
    bloom.intensity.value = 0.9f;
    bloom.threshold.value = 0.9f;
    profile->Add<Vignette>().intensity.value = 0.45f;
    profile->Add<ChromaticAberration>().intensity.value = 0.06f;
    profile->Add<LensDistortion>();
    return profile;
}

/// A corner of the depot that the camera circles behind the menu: a gravel yard in a pine wood, with
/// containers, crates and rocks about a gate, and the exit pad glowing under its beacon.
void Backdrop(Scene& scene) {
    using namespace LevelKit;
    Props::Sun(scene, {42, -35, 0});
    Props::Field(scene, {0, 0, 0}, {240, 240});  // its edge stays out of sight all round the camera's circle
    Ground(scene, "Yard", -12, -10, 14, 14, Surface::Gravel, Palette::Gravel);
    Props::Pebbles(scene, {-12, -10}, {14, 14}, Palette::Gravel, 90);

    Container(scene, {-8, 0, 9}, 90, Color::Rgb(0xb5452f));
    Container(scene, {-8, 2.6f, 9}, 90, Color::Rgb(0x2f7fb5));
    Container(scene, {-4.6f, 0, 10.5f}, 0, Color::Rgb(0x3f9a55));
    const struct {
        Vector3 at;
        float size, turn;
    } crates[] = {{{-3, 0, 2}, 1.4f, 10}, {{-4.4f, 0, 2.6f}, 1.1f, 35}, {{-3.3f, 1.4f, 2.1f}, 0.9f, 60},
                  {{2, 0, -3}, 1.2f, 5},  {{9, 0, -1}, 1.5f, 20},       {{-8, 0, -4}, 1.3f, 45},
                  {{4, 0, 9}, 1.0f, 15}};
    for (const auto& c : crates) Crate(scene, c.at, c.size, c.turn);
    Boulder(scene, {10.5f, 0, 8}, 2.4f, 30);
    Boulder(scene, {-10, 0, -8}, 2, 70);
    LogPile(scene, {10, 0, -7}, 4.5f, 75);
    Gate(scene, "Gate", {1.5f, 0, 12.5f}, 6);
    Props::ExitPad(scene, {6, 0, 4});
    Beacon(scene, {8.5f, 0, 5.5f}, Palette::Teal);
    Beacon(scene, {-11, 0, 12.5f}, Palette::Accent);
    // The wood all round, placed by a fixed rule.
    std::uint32_t seed = 1207;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 90; ++i) {
        const float angle = next() * 6.2831853f, distance = 19 + next() * 26;
        Pine(scene, {1.5f + std::cos(angle) * distance, 0, 2 + std::sin(angle) * distance}, 4 + next() * 4);
    }

    SceneObject& camera = scene.AddObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>().backgroundColor = Palette::Night;
    camera.AddComponent<CameraBrain>();
    camera.AddComponent<AudioListener>();

    SceneObject& centre = scene.AddObject("Yard Centre");
    centre.SetLocalPosition({1.5f, 0.5f, 2});
    SceneObject& rig = scene.AddObject("Camera Rig");
    auto& orbit = rig.AddComponent<Orbit>();
    orbit.centre = centre.LocalPosition();
    orbit.radius = 4;
    SceneObject& menuCamera = scene.AddObject("Menu Camera");
    auto& view = menuCamera.AddComponent<VirtualCamera>();
    view.follow = &rig;
    view.lookAt = &centre;
    view.fieldOfView = 45;
    auto& body = menuCamera.AddComponent<CameraFollow>();
    body.followOffset = {0, 13, -16};
    body.damping = {1.5f, 1.5f, 1.5f};
    menuCamera.AddComponent<CameraHardLookAt>();
    auto& sway = menuCamera.AddComponent<CameraNoise>();
    sway.amplitudeGain = 0.25f;
    sway.frequencyGain = 0.2f;

    scene.AddObject("Post Processing").AddComponent<PostProcessVolume>().profile = ScreenLook();
}

// The menu's two columns, in canvas units: they stay apart from 4:3 (1663 units wide) to 21:9 (943 high).
constexpr float LeftEdge = 220;    // of the title and of the main buttons
constexpr float RightMargin = 90;  // beside the level panel
constexpr Vector2 TabPanelSize{700, 660};

/// A tab's panel on the right, sliding in each time its tab opens.
SceneObject& TabPanel(SceneObject& root, std::string name) {
    const Vector2 shown{-RightMargin, -140};  // its top level with the main panel's, below the top bar
    Image& panel = Panel(root, std::move(name), {1, 0.5f}, TabPanelSize, shown);
    auto& slide = panel.Object().AddComponent<SlideAnimator>();
    slide.startPosition = {TabPanelSize.x + 40, shown.y};
    slide.endPosition = shown;
    slide.duration = 0.35f;
    slide.ease = Ease::OutCubic;
    return panel.Object();
}

// The tabs: the open one lit, the others in the panels' slate. The tab system tints a face white when open and
// dark grey when not; the button's own state tints turn that grey into slate, lighter under the mouse.
constexpr Color OpenTab = Color::Rgb(0xf4f6fb);
constexpr Color ClosedTabTint{0.62f, 0.76f, 1.12f, 1}, HoveredTabTint{0.85f, 1.0f, 1.45f, 1},
    PressedTabTint{0.5f, 0.6f, 0.9f, 1};

Button& Tab(SceneObject& column, const char* name, Icons::Glyph glyph, int index) {
    std::string caption = name;
    for (char& c : caption) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    constexpr Vector2 size{460, 92};
    Button& tab = MenuButton(column, name, caption, {0.5f, 1}, size, {0, -20 - 106.0f * static_cast<float>(index)},
                             Color::White(), nullptr);
    tab.normalColor = ClosedTabTint;
    tab.highlightedColor = HoveredTabTint;
    tab.pressedColor = PressedTabTint;
    tab.disabledColor = OpenTab;  // the open tab cannot be pressed, and is the lit one
    Label& label = *tab.GetComponentInChildren<Label>();
    Image& icon = Icons::Icon(tab.Object(), glyph, {0, 0.5f}, 50, {40, 0}, Palette::Text);
    auto& colors = tab.Object().AddComponent<StateColors>();
    colors.entries = {{&label, Palette::Text, Palette::Night}, {&icon, Palette::Muted, Palette::Accent}};
    return tab;
}

/// The column on the left: the four tabs over their panels, then the settings and quitting.
SceneObject& MainPanel(SceneObject& root, const std::vector<SceneObject*>& panels, Ref<SceneObject> settings) {
    RectTransform& panel = Box(root, "Main Panel", {0, 0.5f}, {560, 600}, {LeftEdge - 50, -110});
    std::vector<Ref<RectTransform>> items;
    auto& tabs = panel.Object().AddComponent<General::TabToggleSystem>();
    const std::pair<const char*, Icons::Glyph> names[] = {{"Play", Icons::Glyph::Play},
                                                          {"Upgrades", Icons::Glyph::Upgrades},
                                                          {"Skins", Icons::Glyph::Skins},
                                                          {"Shop", Icons::Glyph::Shop}};
    for (int i = 0; i < 4; ++i) {
        Button& tab = Tab(panel.Object(), names[i].first, names[i].second, i);
        tabs.tabButtons.emplace_back(&tab);
        tabs.tabContents.emplace_back(panels[static_cast<std::size_t>(i)]);
        items.emplace_back(tab.GetComponent<RectTransform>());
    }
    Button& settingsButton = MenuButton(panel.Object(), "Settings", "SETTINGS", {0, 1}, {222, 80}, {50, -470},
                                        Palette::PanelEdge, [settings] {
                                            if (settings) settings->SetActive(true);
                                        });
    Button& quit = MenuButton(panel.Object(), "Quit", "QUIT", {1, 1}, {222, 80}, {-50, -470}, Palette::Locked,
                              [quit = Channels::Current().quitRequested] { quit->Invoke({}); });
    for (Button* button : {&settingsButton, &quit}) {
        Label& label = *button->GetComponentInChildren<Label>();
        label.fontSize = 28;
        label.Rect()->anchoredPosition.x = 26;  // beside its icon
        items.emplace_back(button->GetComponent<RectTransform>());
    }
    Icons::Icon(settingsButton.Object(), Icons::Glyph::Settings, {0, 0.5f}, 34, {18, 0}, Palette::Muted);
    Icons::Icon(quit.Object(), Icons::Glyph::Power, {0, 0.5f}, 34, {30, 0}, Palette::Muted);
    auto& popup = panel.Object().AddComponent<PopupAnimator>();
    popup.itemsToPopUp = items;
    popup.popupDelayStep = 0.06f;
    return panel.Object();
}

/// The play tab: six level tiles, open up to the highest level reached, the chosen level's name, and the
/// host-and-join controls with their status line.
SceneObject& PlayPanel(SceneObject& root, NetworkController& manager, UI::Network::NetworkDiscovery& discovery) {
    SceneObject& object = TabPanel(root, "Play Panel");

    Text(Box(object, "Title", {0.5f, 1}, {620, 80}, {0, -25}).Object(), "CHOOSE A LEVEL", 50, Palette::Text);

    // The chosen level's name listens before the tiles make their first choice.
    RectTransform& chosenBox = Box(object, "Chosen Level", {0.5f, 1}, {620, 50}, {0, -325});
    auto& chosen = chosenBox.Object().AddComponent<General::LevelSelectedPopup>();
    chosen.levelText = &Text(chosenBox.Object(), "Level 1", 34, Palette::Teal);

    RectTransform& grid = Box(object, "Levels", {0.5f, 1}, {620, 220}, {0, -100});
    auto& selector = grid.Object().AddComponent<General::LevelSelector>();
    chosen.levelSelector = &selector;
    constexpr Vector2 Tile{190, 105};
    for (int i = 0; i < 6; ++i) {
        const Vector2 at{-205.0f + 205.0f * static_cast<float>(i % 3), -115.0f * static_cast<float>(i / 3)};
        Button& tile = MenuButton(grid.Object(), "Level " + std::to_string(i + 1), std::to_string(i + 1), {0.5f, 1},
                                  Tile, at, Color::White(), nullptr);
        // A white face that the button's state colours: the accent while it can be chosen, slate while locked.
        tile.normalColor = Palette::Accent;
        tile.highlightedColor = Lerp(Palette::Accent, Color::White(), 0.15f);
        tile.pressedColor = Palette::AccentDark;
        tile.disabledColor = Palette::Locked;
        auto& ring = Panel(tile.Object(), "Focus", {0.5f, 0.5f}, Tile + Vector2{16, 16}, {0, 0}, Palette::Text,
                           (Tile.y + 16) * 0.5f);
        ring.outline = 5;
        ring.raycastTarget = false;
        // A locked level shows a padlock beside its number.
        Image& lock = Icons::Icon(tile.Object(), Icons::Glyph::Lock, {0.5f, 0.5f}, 34, {44, 0}, Palette::Muted);
        tile.Object().AddComponent<StateColors>().entries = {{&lock, Color::Clear(), Palette::Muted}};
        selector.levelButtons.emplace_back(&tile);
        selector.levelButtonFocus.emplace_back(&ring);
    }

    // Host and join side by side; once a session runs or a search is on, the disconnect button takes their place.
    // The panel's logic sits outside the sliding window, so that it runs while the window is closed.
    auto& ui = root.AddChild("Network UI").AddComponent<UI::Network::NetworkUI>();
    ui.networkManager = &manager;
    ui.networkDiscovery = &discovery;
    ui.hostButton = &MenuButton(object, "Host", "HOST", {0.5f, 0}, {290, 100}, {-155, 175}, Palette::Accent, nullptr);
    ui.clientButton = &MenuButton(object, "Join", "JOIN", {0.5f, 0}, {290, 100}, {155, 175}, Palette::Teal, nullptr);
    ui.disconnectButton =
        &MenuButton(object, "Disconnect", "DISCONNECT", {0.5f, 0}, {600, 100}, {0, 175}, Palette::Danger, nullptr);
    // While the search or the connection runs, a ring turns beside the word.
    Image& ring = Panel(ui.disconnectButton->Object(), "Working", {0, 0.5f}, {54, 54}, {34, 0}, Palette::Text, 27);
    ring.outline = 7;
    ring.type = Image::Type::Filled;
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.fillOrigin = 2;
    ring.raycastTarget = false;
    ring.Object().AddComponent<Spinner>().ring = &ring;
    ui.statusText = &Text(Box(object, "Status", {0.5f, 0}, {620, 44}, {0, 120}).Object(), "", 28, Palette::Text);
    ui.playerCountText =
        &Text(Box(object, "Players", {0.5f, 0}, {620, 36}, {0, 80}).Object(), "Players: 0", 26, Palette::Muted);

    return object;
}

/// The settings window, modal over the menu.
SceneObject& SettingsWindow(SceneObject& canvasRoot) {
    SceneObject& object = canvasRoot.AddChild("Settings Window");
    object.AddComponent<RectTransform>().Stretch();
    Blocker(object);
    Image& window = Panel(object, "Window", {0.5f, 0.5f}, {720, 560});
    SceneObject& w = window.Object();
    Text(Box(w, "Title", {0.5f, 1}, {640, 100}, {0, -60}).Object(), "SETTINGS", 60, Palette::Text);

    auto toggle = [&](const char* name, float y, bool music) {
        Button& button = MenuButton(w, name, name, {0.5f, 1}, {520, 100}, {0, y}, Palette::Teal * 0.8f, nullptr);
        auto& volume = button.Object().AddComponent<VolumeToggle>();
        volume.music = music;
        volume.onVolume = music ? MusicVolume : EffectsVolume;
        volume.caption = name;
        volume.label = button.Object().GetComponentInChildren<Label>(true);
        volume.face = button.Object().GetComponent<Image>();
        return &button;
    };
    Button* musicButton = toggle("MUSIC", -185, true);
    Button* soundButton = toggle("SOUND", -305, false);

    auto& popup = object.AddComponent<PopupAnimator>();
    Button& close = MenuButton(w, "Close", "CLOSE", {0.5f, 0}, {300, 90}, {0, 45}, Palette::Accent, nullptr);
    Ref<PopupAnimator> popupRef = &popup;
    close.onClick.Add(&close, [popupRef] {
        if (popupRef) popupRef->Close();
    });
    popup.itemsToPopUp = std::vector<Ref<RectTransform>>{
        window.GetComponent<RectTransform>(), musicButton->GetComponent<RectTransform>(),
        soundButton->GetComponent<RectTransform>(), close.GetComponent<RectTransform>()};
    popup.duration = 0.35f;
    popup.popupDelayStep = 0.06f;
    object.SetActive(false);
    return object;
}

void Interface(Scene& scene, NetworkController& manager, UI::Network::NetworkDiscovery& discovery,
               PlayGamesAuthenticator& signIn) {
    SceneObject* canvas = nullptr;
    SceneObject& safe = ScreenCanvas(scene, &canvas);
    SceneObject& root = *canvas;

    // The title keeps clear of the top bar at 4:3 and of the tabs at 21:9.
    constexpr float titleTop = -90;
    RectTransform& heading = Box(safe, "Title", {0, 1}, {620, 130}, {LeftEdge, titleTop});
    // Each line stands on a soft shadow of itself, so that it reads over the sunlit yard as well as the shade.
    auto shadowed = [](SceneObject& box, const char* text, float size, Color color, float drop) {
        Label& shadow = Text(box, text, size, Palette::Night.WithAlpha(0.55f), TextAnchor::MiddleLeft);
        shadow.Rect()->anchoredPosition = {drop, -drop};
        Text(box, text, size, color, TextAnchor::MiddleLeft);
    };
    shadowed(heading.Object(), "EXIT ZONE", 120, Palette::Text, 6);
    RectTransform& tagline = Box(heading.Object(), "Tagline", {0, 0}, {620, 60}, {4, -56});  // slides with it
    shadowed(tagline.Object(), "FIGHT TOGETHER. REACH THE EXIT.", 38, Palette::Accent, 3);
    auto& slide = heading.Object().AddComponent<SlideAnimator>();
    slide.startPosition = {LeftEdge, 260};
    slide.endPosition = {LeftEdge, titleTop};
    slide.duration = 0.6f;
    slide.ease = Ease::OutCubic;

    std::vector<SceneObject*> panels{&PlayPanel(safe, manager, discovery)};
    Menu::UpgradesTab(TabPanel(safe, "Upgrades Panel"));
    Menu::SkinsTab(scene, TabPanel(safe, "Skins Panel"));
    Menu::ShopTab(TabPanel(safe, "Shop Panel"));
    for (const char* name : {"Upgrades Panel", "Skins Panel", "Shop Panel"}) panels.push_back(safe.Find(name));
    // The windows are built into a holder that then moves to the end of the safe area: over every panel, under
    // the toasts that come later.
    SceneObject& windows = root.AddChild("Windows");
    windows.AddComponent<RectTransform>().Stretch();
    SceneObject& settings = SettingsWindow(windows);
    SceneObject& column = MainPanel(safe, panels, &settings);
    Ref<SceneObject> settingsRef = &settings;
    Ref<General::TabToggleSystem> tabs = column.GetComponent<General::TabToggleSystem>();
    auto wallet = Menu::TopBar(safe, windows, signIn, *safe.Find("Network UI")->GetComponent<UI::Network::NetworkUI>());
    auto& back = root.AddComponent<BackKey>();
    back.windows = {
        {[settingsRef] { return settingsRef && settingsRef->ActiveSelf(); },
         [settingsRef] {
             if (auto* popup = settingsRef->GetComponent<PopupAnimator>()) popup->Close();
         }},
        {[tabs] { return tabs && tabs->GetCurrentTabIndex() != 0; }, [tabs] { tabs->SwitchToTab(0); }},
    };
    back.windows.insert(back.windows.begin(), wallet.begin(), wallet.end());
    RectTransform& version = Box(safe, "Version", {0, 0}, {400, 50}, {40, 24});
    Text(version.Object(), "v0.1", 28, Palette::Muted, TextAnchor::MiddleLeft);
    windows.SetParent(&safe, false);
}

}  // namespace

void BuildMainMenu(Scene& scene) {
    Services(scene);
    QuitWiring(scene);
    SaveServices(scene);
    Adverts::AdServices(scene);
    PlayGamesAuthenticator& signIn = SignIn(scene);
    Backdrop(scene);
    auto [manager, discovery] = NetworkServices(scene);
    Interface(scene, manager, discovery, signIn);
    // Toasts come over the title, clear of the menu's controls, and climb off the top.
    PopupServices(scene, {{0, 1}, {LeftEdge - 30, -110}, 640});
}

}  // namespace Content

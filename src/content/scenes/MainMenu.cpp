#include "content/scenes/MainMenu.h"

#include "content/input/PlayerActions.h"
#include "content/sounds/Synth.h"
#include "content/ui/BackKey.h"
#include "content/ui/Channels.h"
#include "content/ui/Palette.h"
#include "content/ui/Popups.h"
#include "content/ui/Styles.h"
#include "content/ui/VolumeToggle.h"
#include "content/world/Orbit.h"
#include "content/world/Props.h"
#include "core/audio/AudioManager.h"
#include "core/flow/GameManager.h"
#include "core/input/InputManager.h"
#include "core/ui/UIAnimator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "progression/save/CloudSaveManager.h"
#include "progression/save/CloudSaveMirror.h"
#include "progression/save/PlayGamesAuthenticator.h"

namespace Content {

namespace {

/// The save manager with its cloud mirror; both are kept across loads from the first visit on.
void SaveServices(Scene& scene) {
    auto& object = scene.AddObject("CloudSaveManager");
    object.AddComponent<CloudSaveManager>();
    object.AddComponent<CloudSaveMirror>();
}

/// Signs in at every visit, which loads the saved game.
void SignIn(Scene& scene) { scene.AddObject("PlayGamesAuthenticator").AddComponent<PlayGamesAuthenticator>(); }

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

/// Soft glow, dark corners and a touch of colour fringe; the player's character pulses these in a level.
std::shared_ptr<PostProcessProfile> ScreenLook() {
    auto profile = std::make_shared<PostProcessProfile>();
    auto& bloom = profile->Add<Bloom>();
    bloom.intensity.value = 0.9f;
    bloom.threshold.value = 0.9f;
    profile->Add<Vignette>().intensity.value = 0.45f;
    profile->Add<ChromaticAberration>().intensity.value = 0.15f;
    profile->Add<LensDistortion>();
    return profile;
}

/// A quiet yard at dusk that the camera circles behind the menu.
void Backdrop(Scene& scene) {
    Props::Sun(scene, {48, -35, 0});
    Props::Floor(scene, {200, 200});  // its edge stays out of sight all round the camera's circle
    Props::ExitPad(scene, {6, 0, 4});
    const struct {
        Vector3 at;
        float size, turn;
    } crates[] = {{{-3, 0, 2}, 1.4f, 10}, {{-4.4f, 0, 2.6f}, 1.1f, 35}, {{-3.6f, 1.4f, 2.2f}, 0.9f, 60},
                  {{2, 0, -3}, 1.2f, 5},  {{9, 0, -1}, 1.5f, 20},       {{-8, 0, -4}, 1.3f, 45},
                  {{4, 0, 9}, 1.0f, 15},  {{-6, 0, 8}, 1.6f, 30}};
    for (const auto& c : crates) Props::Crate(scene, c.at, c.size, c.turn);
    Props::Pillar(scene, {-1, 0, 7}, Palette::Accent);
    Props::Pillar(scene, {9, 0, 6}, Palette::Teal);
    Props::Pillar(scene, {-9, 0, 1}, Palette::Accent);
    Props::Pillar(scene, {5, 0, -6}, Palette::Accent);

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
    body.followOffset = {0, 11, -13};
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
constexpr Vector2 LevelPanelSize{700, 660};

/// The column of main buttons on the left.
SceneObject& MainPanel(SceneObject& root, Ref<SceneObject> levels, Ref<SceneObject> settings) {
    RectTransform& panel = Box(root, "Main Panel", {0, 0.5f}, {560, 520}, {LeftEdge - 50, -90});
    std::vector<Ref<RectTransform>> items;
    const auto open = [](Ref<SceneObject> target) {
        return [target] {
            if (target) target->SetActive(true);
        };
    };
    items.emplace_back(
        MenuButton(panel.Object(), "Play", "PLAY", {0.5f, 1}, {460, 110}, {0, -70}, Palette::Accent, open(levels))
            .GetComponent<RectTransform>());
    items.emplace_back(MenuButton(panel.Object(), "Settings", "SETTINGS", {0.5f, 1}, {460, 110}, {0, -210},
                                  Palette::PanelEdge, open(settings))
                           .GetComponent<RectTransform>());
    items.emplace_back(MenuButton(panel.Object(), "Quit", "QUIT", {0.5f, 1}, {460, 110}, {0, -350}, Palette::Locked,
                                  [quit = Channels::Current().quitRequested] { quit->Invoke({}); })
                           .GetComponent<RectTransform>());
    auto& popup = panel.Object().AddComponent<PopupAnimator>();
    popup.itemsToPopUp = items;
    popup.popupDelayStep = 0.08f;
    return panel.Object();
}

/// The level choice that slides in from the right: a scrolling list of six levels, only the first open.
SceneObject& LevelPanel(SceneObject& root) {
    const Vector2 shown{-RightMargin, -80};
    Image& panel = Panel(root, "Level Panel", {1, 0.5f}, LevelPanelSize, shown);
    SceneObject& object = panel.Object();
    auto& slide = object.AddComponent<SlideAnimator>();
    slide.startPosition = {LevelPanelSize.x + 40, shown.y};
    slide.endPosition = shown;
    slide.duration = 0.45f;
    slide.ease = Ease::OutCubic;

    Label& title =
        Text(Box(object, "Title", {0.5f, 1}, {620, 90}, {0, -30}).Object(), "CHOOSE A LEVEL", 54, Palette::Text);
    (void)title;
    Label& chosen =
        Text(Box(object, "Chosen", {0.5f, 0}, {620, 60}, {0, 125}).Object(), "LEVEL 1 SELECTED", 34, Palette::Teal);

    RectTransform& viewport = Box(object, "Levels", {0.5f, 0.5f}, {620, 330}, {0, 35});
    auto& scroll = viewport.Object().AddComponent<ScrollView>();
    viewport.Object().AddComponent<Image>().color = Color::Rgb(0x000000, 0.18f);
    SceneObject& content = viewport.Object().AddChild("Content");
    auto& contentRect = content.AddComponent<RectTransform>();
    contentRect.anchorMin = {0, 1};
    contentRect.anchorMax = {1, 1};
    contentRect.pivot = {0.5f, 1};
    contentRect.sizeDelta = {0, 6 * 130.0f + 20};  // six tiles 20 apart, with 20 above the first and below the last
    scroll.content = &contentRect;

    Ref<Label> chosenRef = &chosen;
    for (int level = 1; level <= 6; ++level) {
        const bool open = level == 1;
        Button& tile =
            MenuButton(content, "Level " + std::to_string(level),
                       open ? "LEVEL " + std::to_string(level) : "LEVEL " + std::to_string(level) + "  -  SOON",
                       {0.5f, 1}, {560, 110}, {0, -20 - 130.0f * static_cast<float>(level - 1)},
                       open ? Palette::Accent : Palette::Locked, [chosenRef, level] {
                           if (chosenRef) chosenRef->text = "LEVEL " + std::to_string(level) + " SELECTED";
                       });
        tile.interactable = open;
        tile.disabledColor = {0.85f, 0.85f, 0.85f, 0.9f};
    }

    Ref<SceneObject> self = &object;
    MenuButton(object, "Back", "BACK", {0.5f, 0}, {300, 90}, {0, 25}, Palette::PanelEdge, [self] {
        if (self) self->SetActive(false);
    });
    object.SetActive(false);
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

void Interface(Scene& scene) {
    SceneObject& root = scene.AddObject("Canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    SceneObject& safe = root.AddChild("Safe Area");
    safe.AddComponent<RectTransform>().Stretch();
    safe.AddComponent<SafeArea>();

    RectTransform& heading = Box(safe, "Title", {0, 1}, {760, 150}, {LeftEdge, -110});
    Text(heading.Object(), "EXIT ZONE", 150, Palette::Text, TextAnchor::MiddleLeft);
    RectTransform& tagline = Box(heading.Object(), "Tagline", {0, 0}, {760, 60}, {4, -62});  // slides with it
    Text(tagline.Object(), "FIGHT TOGETHER. REACH THE EXIT.", 38, Palette::Accent, TextAnchor::MiddleLeft);
    auto& slide = heading.Object().AddComponent<SlideAnimator>();
    slide.startPosition = {LeftEdge, 260};
    slide.endPosition = {LeftEdge, -110};
    slide.duration = 0.6f;
    slide.ease = Ease::OutCubic;

    SceneObject& levels = LevelPanel(safe);
    SceneObject& settings = SettingsWindow(root);
    MainPanel(safe, &levels, &settings);
    Ref<SceneObject> levelsRef = &levels, settingsRef = &settings;
    auto isOpen = [](Ref<SceneObject> window) { return [window] { return window && window->ActiveSelf(); }; };
    root.AddComponent<BackKey>().windows = {
        {isOpen(settingsRef),
         [settingsRef] {
             if (auto* popup = settingsRef->GetComponent<PopupAnimator>()) popup->Close();
         }},
        {isOpen(levelsRef), [levelsRef] { levelsRef->SetActive(false); }},
    };
    RectTransform& version = Box(safe, "Version", {0, 0}, {400, 50}, {40, 24});
    Text(version.Object(), "v0.1", 28, Palette::Muted, TextAnchor::MiddleLeft);
}

}  // namespace

void BuildMainMenu(Scene& scene) {
    Services(scene);
    QuitWiring(scene);
    SaveServices(scene);
    SignIn(scene);
    Backdrop(scene);
    Interface(scene);
    PopupServices(scene);
}

}  // namespace Content

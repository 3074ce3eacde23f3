// The "MainMenu" scene's controller: holds every panel, picture and state
// value of the menu and forwards each named handler to the concern that owns
// its rule (settings, notices, modes and levels, garage, back navigation).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Text.h"

namespace platform {
// A declaration is enough here, as the menu only holds references to these two types.
class AnimController;
class FollowCamera;
}  // namespace platform

namespace parkline {

// Code that includes this header does not pull in the helpers' own headers. A file that calls into
// a helper, for example through shop(), has to include that helper's header itself.
class CustomizationShop;
class MenuBack;
class MenuGarage;
class vehicledata;
class MenuNotices;
class MenuSettings;
class ModeLevelSelection;

// The fields are public because the helpers read and write them through their reference to the
// menu. There is no locking or change notice: whoever alters a value also has to refresh the texts
// and pictures that show it.
class MenuManager : public platform::Component {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;
    using TextRef = platform::Ref<platform::Text>;
    using ImageRef = platform::Ref<platform::Image>;
    using SoundRef = platform::Ref<platform::AudioSource>;
    using ScrollRef = platform::Ref<platform::ScrollBar>;

    // One entry of `gamemode`, in mode-index order.
    struct modes {
        std::string Name;
        std::string played;  // sprite of a completed level
        std::string play;    // sprite of the level to play next
        // Entry k is level k's button; entry 0 is not a level.
        std::vector<ObjectRef> button;
        // Levels the game ships for this mode: buttons above it stay locked.
        int shippedLevels = 0;
    };

    // Passed to invokeReal, so changing the time scale does not shift it.
    static constexpr double kFirstBannerDelay = 4.0;  // real time
    static constexpr double kLoadingPanelDelay = 1.5;
    // Starts when the loading panel goes away, so it adds to kLoadingPanelDelay and does not run
    // beside it.
    static constexpr double kMenuPanelDelay = 1.0;
    // A recorded reward waits at most five frames before it is noticed; at 60 frames per second
    // that makes 12 checks a second.
    static constexpr int kPollFrames = 5;

    MenuManager();
    ~MenuManager() override;
    std::string_view className() const override { return "MenuManager"; }

    // The menu that started last, while it exists (the ad call points hand
    // rewards to it).
    static MenuManager* Instance();

    // ---- Opening and top bar ----
    std::vector<ObjectRef> shutDownAllAtStart;
    // LoadingPanel covers the opening; MainMenu and topbar follow once it has gone. If
    // PrivacyPolicy is visible at the end of the opening sequence, no timer is set to remove
    // LoadingPanel.
    ObjectRef LoadingPanel, MainMenu, topbar, menupanel, PrivacyPolicy;
    std::vector<ObjectRef> Tuts;
    // The completion text is written during the opening sequence, the coin total by UpdateCoins.
    TextRef GameCompletedText, totalCoinsText;
    // ---- Notices ----
    ObjectRef NotificationObject;
    TextRef NotificationText;
    std::vector<ObjectRef> NotificationParticle;
    SoundRef complete;
    ObjectRef InternetNotAvailable;
    // ---- Settings ----
    std::vector<SoundRef> sounds;
    // Replaced during the opening by the music script's source when there is one.
    SoundRef musics;
    ImageRef SoundImage, MusicImage, FrontCamImage, backCamImage;
    // Sprite names. The default of each such string in this class is simply the name of its field.
    std::string onBtn = "onBtn", offBtn = "offBtn";
    ImageRef ControlsBtn, ControlsWheel;
    std::string SelectedControls = "SelectedControls", NotSelectedControls = "NotSelectedControls";
    ImageRef swapleft, swapright;
    std::string leftswap = "leftswap", selectedLeftSwap = "selectedLeftSwap",
                rightSwap = "rightSwap", SelectedRightSwap = "SelectedRightSwap";
    std::vector<ObjectRef> qualityBtns;
    std::vector<ObjectRef> settingsTabPanel;
    std::vector<ImageRef> TabBtnsImage;
    std::vector<TextRef> TabBtnsText;
    std::string selectedTabSprite = "selectedTabSprite",
                NotSelectedTabSprite = "NotSelectedTabSprite";
    ObjectRef settingsPanel;  // the settings window with its tabs
    ObjectRef privacyPanel, acceptHighlighter, declineHighlighter;
    ImageRef personalizedAdBtn;
    // ---- Menu camera ----
    platform::Ref<platform::FollowCamera> camScript;
    platform::Ref<platform::AnimController> cameraAnimation;  // int parameter "no"
    // ---- Modes and levels ----
    std::vector<modes> gamemode;
    ObjectRef ModeSelection;
    ObjectRef simpleModePanel, HardModePanel, VIPModePanel, SteeringOnlyPanel, MultiplayerPanel;
    ObjectRef Mode2Levelspanel, Mode3LevelsPanel, Mode4LevelsPanel, Mode5LevelsPanel,
        Mode6LevelsPanel, Mode7LevelsPanel;
    ObjectRef mode2Information, Mode3Information, Mode4Information, Mode5Information,
        Mode6Information, Mode7Information;
    // From here to the sliders there are no entries for modes 4 and 7, so a position in these
    // groups cannot be used as a mode index.
    ObjectRef lockMode2Image, lockMode3Image, lockMode5Image, lockMode6Image;
    ImageRef Mode2Image, Mode3Image, Mode5Image, Mode6Image;
    std::string Mode2unlockSprite = "Mode2unlockSprite", Mode3unlockSprite = "Mode3unlockSprite",
                Mode5unlockSprite = "Mode5unlockSprite", Mode6unlockSprite = "Mode6unlockSprite";
    TextRef mode1text, mode2text, mode3text, mode5text, mode6text;
    TextRef mode1CompletedText, mode2completedtext, mode3completedtext, mode5CompletedText,
        mode6CompletedText;
    ScrollRef mode1slider, mode2slider, mode3slider, mode5slider, mode6slider;
    std::vector<float> sliderValues;
    std::vector<std::string> loadingScenes;
    ImageRef loadingimage;
    // ---- Garage ----
    ObjectRef GaragePanel, StartLevelBtn, SelectVehicleBtn, selectBtn, Left, right, unlockBtn,
        ModifyBtn, NotEnoughCoins;
    TextRef VehiclePriceInfo, buyCarWithAd;
    // The garage looks both lists up through a helper that gives 0 past the end, so a list shorter
    // than `vehicles` reads as 0 for the remaining ones.
    std::vector<int> VehiclePrice, adsRequired;  // by vehicle index
    std::vector<ObjectRef> vehicles;
    // ---- Customization shop (one group of objects per family) ----
    platform::Ref<vehicledata> data;
    ObjectRef ModificationPanel, paintBtn, spoilerBtn;
    // The groups below keep one family order: paint, window tint, rims, calipers, spoiler, camber,
    // suspension. The current* values further down follow it too.
    ObjectRef PaintPanel, WindowPanel, RimPanel, CaliperPanel, spoilerpanel, CamberPanel,
        SuspensionPanel;
    std::vector<ObjectRef> VehiclePaintBtns, VehicleTintBtns, vehicleRimBtns, VehiclecaliperBtns,
        VehicleSpoilerBrns, VehicleCamberBtns, VehicleSuspensionBtns;
    std::vector<ObjectRef> bodyColorLocks, WindowColorLocks, RimColorLocks, caliperColorLocks,
        spoilerColorLocks, CambersettingsLocks, SuspensionSettingsLocks;
    std::vector<ObjectRef> bodyColorSelector, WindowColorHighlighter, RimColorHighlighter,
        caliperColorHighlighter, spoilerColorHighlighter, CambersettingsHighlighter,
        SuspensionSettingsHighlighter;
    // One buy object and one watch object for each family, in pairs.
    ObjectRef buyBodycolor, WatchBodyColor, buyWindowColor, WatchWindowColor, buyRimColor,
        WatchRimColor, buyCaliperColor, WatchCaliparColor, buyspoilercolor, WatchSpoilerColor,
        buycamberSettings, WatchCamberSettings, buySuspensionSettings, WatchSuspensionSettings;
    ObjectRef bodycolorWarningMsg, WindowColorWarningMsg, RimColorWarningMsg,
        CaliperColorWarningMsg, spoilercolorWarningmsg, cambersettingWarningMsg,
        SuspensionsettingWarningMsg;

    // ---- Run-time state ----
    bool internetAvailable = false;
    // Most of the state in this section is published by name in exposeState. A renamed field keeps
    // its old published name unless the string there is changed as well, and a new field needs its
    // own entry.
    bool sound = false, music = false;
    bool frontCamShow = false, backCamShow = false;
    int activeBannerInt = 0;
    // False until the loading panel has been taken down once, then true for the rest of this
    // menu's life as far as the lifecycle code is concerned.
    bool firstTime = false;
    // MenuGarage names two of its values: 2 for the coin reward and 10 for a vehicle that was
    // granted already.
    int RewardStatus = 0;
    int mode = 0;
    int levelsunlock = 0;
    bool parkingjam = false;
    bool fromMenu = false;
    int currentvehicle = 0;
    int currentbodycolor = 0, currentwindocolor = 0, currentrimcolor = 0, currentcalipercolor = 0,
        currentspoilercolor = 0, currentcambersetting = 0, currentsuspensionsettings = 0;

    // ---- Lifecycle ----
    void awake() override;
    void start() override;
    void update() override;
    // Cancels delayed calls and routines but leaves Instance() pointing here; only onDestroy gives
    // that up.
    void onDisable() override;
    void onDestroy() override;

    // ---- Opening ----
    void DeactivateLoadingPanel();
    void activateMenuPanel();
    void UpdateCoins();
    // ---- Notices and banners ----
    void ShowNotification(const std::string& s);
    void DisableNotification();
    void noInternet();
    void DisableNoInternet();
    void InternetReachable();
    void ShowBanner();
    void HideBanner();
    void ShowInterstitail();
    // The opening sequence passes 1 while the loading panel is up, and DeactivateLoadingPanel
    // passes 2 when it goes.
    void SetActiveBannerInt(int a);
    // ---- Settings ----
    void CheckSettings();
    void SetSound();
    void SetMusic();
    void showFrontCamera();
    void showBackCamera();
    void SetControls(int controls);
    void SelectSwapControls(int no);
    void setQualitySettings(int no);
    void SettingTabBtn(int no);
    void OpenPrivayPanel();
    void PrivacyClick();
    void PAAccept();
    void PADecline();
    void Rateus();
    void Quit();
    // ---- Modes and levels ----
    void CheckLevels();
    void checkModes();
    void ShowCurrentLevel();
    // These six take no argument, so each can be bound as a plain handler; the mode index is fixed
    // in the body.
    void CheckSecondMode();
    void CheckThirdMode();
    void Check4thdMode();
    void Check5thdMode();
    void Check6thdMode();
    void Check7thdMode();
    void SelectMode(int no);
    void LoadLevel(int no);
    void StartLevel();
    void ParkingJamMode();
    void setloadingScene();
    // ---- Garage and rewards ----
    void checkVehicle();
    void Checkvehicles();
    void Next();
    void Previous();
    void SelectVehicle();
    void PurchaseVehicle();
    void WatchVideoUnlocksCar();
    void WatchVideoCoins();
    void WatchVideoFunction();
    void ShowRewardedVideo();
    void GiveCarByAd();
    void opengarage();
    void menuToGarage();
    void GarageBackBtn();
    void changeCamAnimation(int no);
    // The float versions are for calls from code. The handlers of the same names accept an int and
    // convert it.
    void changeHeight(float h);
    void changeDistance(float d);
    void CheckRewardAd();
    void GivesCoins(int n);
    // ---- Customization shop (the families' handlers are bound by name) ----
    void CustomizeVehicle();
    // The reference stays valid for as long as the menu does, since the shop is created in the
    // constructor and is not replaced by the code of this class.
    CustomizationShop& shop() { return *shop_; }
    // ---- Keyboard and controller ----
    // Escape / Back: one panel back.
    void Back();

    // Small helpers the concerns share.
    static void show(const ObjectRef& o, bool on);
    // Asks activeInTree, and counts an empty reference as not shown. A scene without a policy
    // notice therefore gets the normal loading timer.
    static bool shown(const ObjectRef& o);
    static void setText(const TextRef& t, const std::string& s);
    static void setSprite(const ImageRef& i, const std::string& sprite);

private:
    // The strings registered here are what callers by name depend on, so renaming a method must
    // not change its string, odd spellings included.
    void bindHandlers();
    void exposeState();
    void openingSequence();
    void everyFifthFrame();

    // Members are built in this order and destroyed in reverse, so back_ goes first and settings_
    // last. The public fields are declared above and outlive all the helpers, so a helper's
    // destructor can still reach them.
    std::unique_ptr<MenuSettings> settings_;
    std::unique_ptr<MenuNotices> notices_;
    std::unique_ptr<ModeLevelSelection> selection_;
    std::unique_ptr<MenuGarage> garage_;
    std::unique_ptr<CustomizationShop> shop_;
    std::unique_ptr<MenuBack> back_;
};

}  // namespace parkline

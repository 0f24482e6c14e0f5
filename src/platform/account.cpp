/*
 * Plays the part of an account service locally: the account is a cached status mirrored to a JSON
 * file, and start-up, sign-in and sign-out are frame counters in one shared Sdk record. Most
 * requests only arm a counter or open a dialog or page; AccountStep counts down, applies the
 * outcome, and callers poll for it. Sign-in is ignored until start-up has finished. Once loggedOut
 * is set, further sign-out and deletion requests are ignored until initZeploSDKStatus or
 * AccountSdkReset clears it.
 */
#include "platform/account.h"

#include <algorithm>
#include <optional>

#include "app/edition.h"
#include "core/localization.h"
#include "core/platform.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/io/files.h"
#include "engine/io/json.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "platform/platform_services.h"
#include "ui/common_dialog.h"
#include "world/world_control.h"

namespace {

constexpr std::string_view kAccountFile = "account.json";

bool Desktop(Platform platform) {
  return platform == Platform::Windows || platform == Platform::Linux || platform == Platform::MacOs;
}

// Frames that the kit's flows take, as a round trip to the service would.
constexpr int kInitFrames = 10;
constexpr int kSignInFrames = 30;
constexpr int kSignOutFrames = 20;

// A sign-in is under way while signInFrames is above 0; start-up and sign-out have flags of their
// own, and their counters mean something only while those are set.
struct Sdk {
  bool initStarted = false;
  bool initialized = false;
  int initFrames = 0;
  int signInFrames = 0;
  bool logoutStarted = false;
  int logoutFrames = 0;
  bool loggedOut = false;
  // The deletion's question, on screen until it is answered.
  Ref<objCommonDialog> cancellation;
};

Sdk& TheSdk() {
  static Sdk sdk;
  return sdk;
}

// Empty means not read yet, which differs from a status that was read and is signed out.
std::optional<AccountStatus>& Cached() {
  static std::optional<AccountStatus> status;
  return status;
}

void Store(const AccountStatus& status) {
  JsonValue document = JsonValue::MakeObject();
  document.Set("signedIn", status.signedIn);
  document.Set("userName", status.userName);
  // A failed write is only logged: the cached status still holds for this run, but the next start
  // reads what the file had before.
  if (const IoStatus written = FileWriteText(kAccountFile, JsonWrite(document)); !written) {
    LogWarning("The account could not be kept: {}", written.error);
  }
}

// A missing file, or one that does not parse to an object, falls through to the platform's
// default. In a readable object a field that is absent or of the wrong type keeps its default,
// signed out and no name.
AccountStatus Read() {
  AccountStatus status;
  if (auto text = FileExists(kAccountFile) ? FileReadText(kAccountFile) : IoResult<std::string>::Fail("")) {
    const JsonParseResult parsed = JsonParse(*text);
    if (parsed && parsed.value.IsObject()) {
      if (const JsonValue* in = parsed.value.Find("signedIn"); in && in->IsBool())
        status.signedIn = in->AsBool();
      if (const JsonValue* name = parsed.value.Find("userName"); name && name->IsString()) {
        status.userName = name->AsString();
      }
      return status;
    }
  }
  // A desktop has no login screen: its player is signed in from the first start.
  if (Desktop(GameInput().platform)) {
    status = {.signedIn = true, .userName = "Player"};
    Store(status);
  }
  return status;
}

}  // namespace

bool AccountSignInRequired() { return !Desktop(GameInput().platform); }

const AccountStatus& AccountGet() {
  // Later calls return the cache, so a change to the file during the run is not noticed.
  if (!Cached()) Cached() = Read();
  return *Cached();
}

void AccountSignIn(std::string_view userName) {
  Cached() = AccountStatus{.signedIn = true, .userName = std::string(userName)};
  Store(*Cached());
}

void AccountReset() {
  // With the cache empty the next AccountGet reads again, finds no file and makes the platform's
  // default account.
  Cached().reset();
  FileDelete(kAccountFile);
}

bool OpenEditionPage(std::string_view key) {
  const std::optional<std::string> address = EditionText(key);
  if (!address || address->empty()) {
    LogDebug("The edition has no address for {}; nothing opens", key);
    return false;
  }
  Input* devices = WorldDevices();
  return devices && devices->OpenUrl(*address);
}

void openZeploSDKUserCenter() { OpenEditionPage("accountCentreUrl"); }

void AccountCancellation() {
  // The kit asks before it deletes: one tap on the settings screen is no way to lose an account.
  Sdk& sdk = TheSdk();
  if (sdk.cancellation.Get() || sdk.loggedOut) return;
  // The question stands in front of whatever is open, the settings screen included.
  double front = 0;
  // A lower depth is nearer the front. If the lowest depth in the world is -50 the dialog is made
  // at -51; if none is below 0, at -1.
  TheWorld().ForEachInstance([&](Instance& instance) { front = std::min(front, instance.depth); });
  sdk.cancellation = Create<objCommonDialog>(0, 0, front - 1);
  if (objCommonDialog* dialog = sdk.cancellation.Get()) {
    dialog->btnType = 1;
    dialog->dialogTitle = Localize("uiSettingMenuGameOptUnregisterBtnText");
    dialog->dialogText = Localize("uiZeploDeleteAsk");
    dialog->btnOkText = Localize("uiDeleteSaveBtn");
  }
}

void getAgreementURL() { OpenEditionPage("agreementUrl"); }
void getPrivacyURL() { OpenEditionPage("privacyUrl"); }
void getPrivacyAbstractURL() { OpenEditionPage("privacySummaryUrl"); }
void getThirdPartyShareAgreementURL() { OpenEditionPage("dataSharingUrl"); }
void getUserDataPresentationURL() { OpenEditionPage("dataCollectedUrl"); }

void initZeploSDK() {
  Sdk& sdk = TheSdk();
  if (sdk.initStarted) return;
  sdk.initStarted = true;
  sdk.initFrames = kInitFrames;
}

bool isZeploSDKInitialized() { return TheSdk().initialized; }

void zeplosdkLoginWithPolicyByType() {
  Sdk& sdk = TheSdk();
  // A repeated request during a sign-in is dropped, so it does not start the 30 frames over.
  if (!sdk.initialized || sdk.signInFrames > 0) return;
  sdk.signInFrames = kSignInFrames;
}

bool isZeploAccountLogin() { return AccountGet().signedIn; }

void zeplosdkLogout() {
  Sdk& sdk = TheSdk();
  if (sdk.logoutStarted || sdk.loggedOut) return;
  sdk.logoutStarted = true;
  sdk.logoutFrames = kSignOutFrames;
}

bool isZeploAccountLogoutStartLogout() { return TheSdk().logoutStarted; }
bool isZeploAccountLogout() { return TheSdk().loggedOut; }

// Called before a new login, this also drops a sign-in still counting down. Start-up is left
// alone, so the kit stays ready and need not be started again.
void initZeploSDKStatus() {
  Sdk& sdk = TheSdk();
  sdk.logoutStarted = false;
  sdk.logoutFrames = 0;
  sdk.loggedOut = false;
  sdk.signInFrames = 0;
}

void openRellamMoment() { OpenEditionPage("communityUrl"); }
void openRellamBillboard() { OpenEditionPage("noticeUrl"); }

bool AccountSignInShowing() { return TheSdk().signInFrames > 0; }

void AccountServiceSignOut() {
  // Called for its side effect: it fills the cache, which the next line dereferences.
  AccountGet();
  Cached()->signedIn = false;
  Store(*Cached());
  TheSdk().loggedOut = true;
}

void AccountStep() {
  Sdk& sdk = TheSdk();
  if (const objCommonDialog* asked = sdk.cancellation.Get(); asked && asked->isOkClicked) {
    // Deleted: signed out until the next sign-in, which the login asks for at once where the platform
    // has one; a desktop makes itself a fresh account at its next start.
    sdk.cancellation = {};
    // The cache becomes an empty status rather than being reset, because a reset would let the
    // next AccountGet on a desktop create a signed-in account at once.
    Cached() = AccountStatus{};
    FileDelete(kAccountFile);
    sdk.loggedOut = true;
  }
  // The failure test comes before the decrement, so a failing service pauses the countdown and
  // start-up resumes where it stopped once the service recovers. Without failures the tenth step
  // completes it.
  if (sdk.initStarted && !sdk.initialized && !ServiceFailing(service::kAccountInit) &&
      --sdk.initFrames <= 0) {
    sdk.initialized = true;
  }
  // Testing for above 0 first keeps an idle counter at 0 and lets the flow end exactly once, on
  // the thirtieth step. A refusal leaves the account as it was and a new request may follow.
  if (sdk.signInFrames > 0 && --sdk.signInFrames == 0) {
    if (ServiceFailing(service::kAccountLogin)) {
      LogDebug("The account service refused the sign-in");
    } else {
      // A sign-out keeps the user name, so signing in again brings the same one back; after a
      // deletion it is empty and the default is used.
      const std::string name = AccountGet().userName.empty() ? "Islander" : AccountGet().userName;
      AccountSignIn(name);
    }
  }
  if (sdk.logoutStarted && --sdk.logoutFrames <= 0) {
    // Cleared whatever the outcome. After a failure both sign-out polls are false, which is how a
    // caller can tell it from success, and the sign-out can be requested again.
    sdk.logoutStarted = false;
    if (ServiceFailing(service::kAccountLogout)) {
      LogDebug("The account service did not sign the account out");
    } else {
      AccountGet();
      Cached()->signedIn = false;
      Store(*Cached());
      sdk.loggedOut = true;
    }
  }
}

void AccountSdkReset() { TheSdk() = Sdk{}; }

#include "platform/account.h"

#include <optional>

#include "app/edition.h"
#include "core/platform.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/io/files.h"
#include "engine/io/json.h"
#include "input/logical_input.h"
#include "world/world_control.h"

namespace {

constexpr std::string_view kAccountFile = "account.json";

bool Desktop(Platform platform) {
  return platform == Platform::Windows || platform == Platform::Linux || platform == Platform::MacOs;
}

std::optional<AccountStatus>& Cached() {
  static std::optional<AccountStatus> status;
  return status;
}

void Store(const AccountStatus& status) {
  JsonValue document = JsonValue::MakeObject();
  document.Set("signedIn", status.signedIn);
  document.Set("userName", status.userName);
  if (const IoStatus written = FileWriteText(kAccountFile, JsonWrite(document)); !written) {
    LogWarning("The account could not be kept: {}", written.error);
  }
}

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

const AccountStatus& AccountGet() {
  if (!Cached()) Cached() = Read();
  return *Cached();
}

void AccountSignIn(std::string_view userName) {
  Cached() = AccountStatus{.signedIn = true, .userName = std::string(userName)};
  Store(*Cached());
}

void AccountReset() {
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
  // Signed out until the next sign-in; a desktop makes itself a fresh account at its next start.
  Cached() = AccountStatus{};
  FileDelete(kAccountFile);
}

void getAgreementURL() { OpenEditionPage("agreementUrl"); }
void getPrivacyURL() { OpenEditionPage("privacyUrl"); }
void getPrivacyAbstractURL() { OpenEditionPage("privacySummaryUrl"); }
void getThirdPartyShareAgreementURL() { OpenEditionPage("dataSharingUrl"); }
void getUserDataPresentationURL() { OpenEditionPage("dataCollectedUrl"); }

#pragma once

#include <string>
#include <string_view>

// The edition publisher's account, served by this program itself: the account lives in "account.json"
// of the data folder and reaches no outside service. On the desktop platforms it starts signed in, so a
// desktop player never meets the login; elsewhere the login screen signs in. The pages of the account
// (user centre, agreement, privacy texts) are web pages whose addresses are settings of the edition;
// one without an address is off, and asking for it does nothing.

struct AccountStatus {
  bool signedIn = false;
  std::string userName;
};

// Whether this platform signs in before the title: every one but the desktops, whose player is signed in
// from the first start.
bool AccountSignInRequired();

// The account as it stands; read from the data folder the first time it is asked for.
const AccountStatus& AccountGet();
// Signs in under `userName` and keeps it in the data folder.
void AccountSignIn(std::string_view userName);
// Forgets the account (for tests and the next start alike).
void AccountReset();

// The calls of the settings screen's account tab. None takes arguments or gives a result: each opens
// a page in the system browser, or starts the deletion of the account.
void openZeploSDKUserCenter();
// Asks whether the account is to be deleted; on OK its file goes and the account is signed out, as a
// sign-out is (the title then returns to the login).
void AccountCancellation();
void getAgreementURL();
void getPrivacyURL();
void getPrivacyAbstractURL();
void getThirdPartyShareAgreementURL();
void getUserDataPresentationURL();

// --- The account kit as the login screen and the account dialogs call it. None takes arguments. ----
//
// The kit starts when the login room is first entered (initZeploSDK) and is ready a few frames later.
// A sign-in runs the kit's own flow, which signs the account in after a moment unless the service
// refuses it; a sign-out is in progress for a moment and then complete. The game only polls the state.

void initZeploSDK();
bool isZeploSDKInitialized();
void zeplosdkLoginWithPolicyByType();
bool isZeploAccountLogin();
void zeplosdkLogout();
bool isZeploAccountLogoutStartLogout();
bool isZeploAccountLogout();
// Forgets the record of the last sign-in and sign-out flows; the account itself stays as it is.
void initZeploSDKStatus();
void openRellamMoment();
void openRellamBillboard();
// The kit's sign-in flow is on screen.
bool AccountSignInShowing();

// The account service ends the session from outside (another device, an expired sign-in).
void AccountServiceSignOut();
// One frame of the kit: flows under way come nearer their end.
void AccountStep();
// Forgets the kit's state of this run (tests).
void AccountSdkReset();

// Opens the edition's address of `key` in the system browser; false when it has none or the browser
// would not take it.
bool OpenEditionPage(std::string_view key);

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

// The account as it stands; read from the data folder the first time it is asked for.
const AccountStatus& AccountGet();
// Signs in under `userName` and keeps it in the data folder.
void AccountSignIn(std::string_view userName);
// Forgets the account (for tests and the next start alike).
void AccountReset();

// The calls of the settings screen's account tab. None takes arguments or gives a result: each opens
// a page in the system browser, or starts the deletion of the account.
void openZeploSDKUserCenter();
// Deletes the local account: its file goes and the account is signed out.
void AccountCancellation();
void getAgreementURL();
void getPrivacyURL();
void getPrivacyAbstractURL();
void getThirdPartyShareAgreementURL();
void getUserDataPresentationURL();

// Opens the edition's address of `key` in the system browser; false when it has none or the browser
// would not take it.
bool OpenEditionPage(std::string_view key);

/*
 * Gathers breadcrumbs and crash reports in one shared Client and plays the service that answers
 * them. A capture writes its file at once and files a Request under a new id. CrashReportsStep has
 * to run once a frame, since it alone counts requests down; until a request reaches 0, both result
 * queries say false, as they do for an unknown id.
 */
#include "platform/crash_reports.h"

#include <map>
#include <vector>

#include "engine/base/format.h"
#include "engine/io/files.h"
#include "platform/platform_services.h"

namespace {

// Frames until a request is answered, as a round trip to a service would take.
constexpr int kAnswerFrames = 20;

struct Request {
  int framesLeft = kAnswerFrames;
  bool failed = false;
};

struct Client {
  std::string address;
  int delivered = 0;
  std::vector<std::string> breadcrumbs;
  std::map<int, Request> requests;
  int next = 1;
};

Client& TheClient() {
  static Client client;
  return client;
}

}  // namespace

void CrashReportsStart(std::string_view address) { TheClient().address = address; }
int CrashReportsDelivered() { return TheClient().delivered; }

void CrashReportBreadcrumb(std::string_view category, std::string_view message) {
  TheClient().breadcrumbs.push_back(Format("[info] {}: {}", category, message));
}

int CrashReportCapture(std::string_view text) {
  Client& client = TheClient();
  const int id = client.next++;
  Request request;
  // The outcome is settled here but shows only when the countdown ends, so a failure takes its 20
  // steps too.
  if (client.address.empty() || ServiceFailing(service::kCrashReports)) {
    request.failed = true;
  } else {
    std::string report = "to: " + client.address + "\n";
    for (const std::string& crumb : client.breadcrumbs) report += crumb + "\n";
    report += "\n";
    report += text;
    request.failed = !FileWriteText(Format("crashReports/report{}.txt", id), report);
  }
  client.requests[id] = request;
  return id;
}

bool CrashReportHasResult(int request) {
  const auto found = TheClient().requests.find(request);
  return found != TheClient().requests.end() && found->second.framesLeft <= 0 && !found->second.failed;
}

bool CrashReportFailed(int request) {
  const auto found = TheClient().requests.find(request);
  return found != TheClient().requests.end() && found->second.framesLeft <= 0 && found->second.failed;
}

void CrashReportsStep() {
  Client& client = TheClient();
  for (auto& [id, request] : client.requests) {
    // The test above 0 counts a request once: the step from 1 to 0 delivers it, and it then stays
    // in the map for later queries.
    if (request.framesLeft > 0 && --request.framesLeft == 0 && !request.failed) ++client.delivered;
  }
}

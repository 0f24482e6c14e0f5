#pragma once

#include <string>
#include <string_view>

// The crash-report client, served by this program itself: a captured report is written to
// "crashReports/" in the data folder, with the address it is meant for and the breadcrumbs gathered
// before it, and is answered a few frames later as a service would answer. It reaches no outside
// service. Only Windows starts it; a client that was never started, or whose service is told to fail
// ("crashReports"), answers every report with a failure and keeps nothing.

// Starts the client with the address that reports go to (the edition's "crashReportAddress"); an
// empty address starts nothing.
void CrashReportsStart(std::string_view address);
// Reports the service has taken.
int CrashReportsDelivered();
void CrashReportBreadcrumb(std::string_view category, std::string_view message);
// Starts a report of `text`; the number names the request.
int CrashReportCapture(std::string_view text);
// Whether the request has its answer, and whether that answer is a failure.
bool CrashReportHasResult(int request);
bool CrashReportFailed(int request);
// One frame of the service: requests in flight come nearer their answer.
void CrashReportsStep();

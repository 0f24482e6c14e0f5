#pragma once

#include <string>
#include <string_view>

// The video decoder, served by this program itself: the game's one film, the publisher's intro, is
// played from the publisher logo's frames rather than from a film file, at the film's own pace. A
// decoder told to fail (the service "video") reports the failure status while playing.

inline constexpr std::string_view kIntroVideoFile = "Quenbyhall_H264_NoPreroll.mp4";

// The decoder's status of the current frame: -1 failure, 0 nothing open, 1 playing.
enum class VideoStatus { Failed = -1, Closed = 0, Playing = 1 };

// Opens a film by its file name; a film the decoder does not know fails at its first frame.
void VideoOpen(std::string_view file);
void VideoClose();
// One step of playback.
void VideoStep();
VideoStatus VideoFrameStatus();
// Draws the current frame over the whole GUI; the last frame stays after the film is closed.
void VideoDrawFrame(double opacity);

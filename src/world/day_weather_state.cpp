/*
 * Copies the day clock and four weather clocks between the save's record and the live controllers,
 * handling each controller on its own so that one may be absent.
 */
#include "world/day_weather_state.h"

#include <algorithm>

#include "world/time_control.h"
#include "world/weather_control.h"

DayAndWeather CurrentDayAndWeather(const DayAndWeather& stored) {
  DayAndWeather day = stored;
  if (const TimeControl* clock = TheTimeControl()) {
    day.timer = clock->timer;
    day.lightState = clock->lightState;
  }
  if (const WeatherControl* weather = TheWeatherControl()) {
    day.snowTimer = weather->snowTimer;
    day.smokeTimer = weather->smokeTimer;
    day.dustTimer = weather->dustTimer;
    day.rainTimer = weather->rainTimer;
  }
  return day;
}

void RestoreDayAndWeather(const DayAndWeather& day) {
  if (TimeControl* clock = TheTimeControl()) {
    clock->timer = day.timer;
    // A light state outside 0 to 3 is pulled to the nearer end: a loaded 7 becomes 3 and -1
    // becomes 0.
    clock->lightState = std::clamp(static_cast<int>(day.lightState), 0, 3);
  }
  if (WeatherControl* weather = TheWeatherControl()) {
    weather->snowTimer = day.snowTimer;
    weather->smokeTimer = day.smokeTimer;
    weather->dustTimer = day.dustTimer;
    weather->rainTimer = day.rainTimer;
  }
}

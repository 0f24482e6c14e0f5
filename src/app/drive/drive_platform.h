#pragma once

namespace script {
class Interpreter;
}

// What a script may ask of the platform's local services: make one fail, sign its user out, dock or
// suspend the console, hand its pad to another profile, and read what the services now hold.
void RegisterPlatformDriveFunctions(script::Interpreter& interpreter);

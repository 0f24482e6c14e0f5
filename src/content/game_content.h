#pragma once

class ContentRegistry;

// The content registry of the running game: the one every game system reads items and gear from.
// Start-up builds it; a language change or a mod rebuild builds it again in place.
ContentRegistry& GameContent();

// The game's start-up lands here.

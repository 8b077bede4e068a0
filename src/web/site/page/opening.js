// Tavlora's page: what the game in WebAssembly (tavlora.js, tavlora.wasm) draws and asks, shown
// in this document; the player's keys, clicks, taps and the menus passed on to it; the clock's
// seconds, the display's frames, the sound, the dialogs and the table's storage in IndexedDB.
// The game decides everything: the page knows no rule of it.
"use strict";

(function () {
  const TABLE_FOLDER = "/tavlora";
  const TABLE_PATH = TABLE_FOLDER + "/highscores/highscores.dat";
  const LOCK_PREFIX = "tavlora table ";
  // The keys the game knows: the arrows, as its calls number them; any other key is 0.
  const ARROWS = { ArrowLeft: 1, ArrowUp: 2, ArrowRight: 3, ArrowDown: 4 };
  // What the sound can do, in the game's numbers (game::SwishReadiness).
  const READY = 0, NO_SOUND_FILE = 1, NOT_A_SOUND = 2, NO_PLAYER = 3, NO_DEVICE = 4;

  const byId = (id) => document.getElementById(id);
  const texts = {};
  let started = false;
  let closed = false;

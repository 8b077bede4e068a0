// Tavlora's page: what the game in WebAssembly (tavlora.js, tavlora.wasm) draws and asks, shown
// in this document; the player's keys, clicks, taps and the menus passed on to it; the clock's
// seconds, the display's frames, the sound, the dialogs and the table's storage in IndexedDB.
// The game decides everything: the page knows no rule of it.
"use strict";

(function () {
  const LOCK_PREFIX = "tavlora table ";

  const byId = (id) => document.getElementById(id);
  const texts = {};
  let started = false;
  let closed = false;

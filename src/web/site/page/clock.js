  // ---- The clock -------------------------------------------------------------------------
  // One tick for each whole second since the clock started, however late the browser lets the
  // page run (a hidden tab's timers are slowed, a frozen one's stopped).
  const clock = { timer: 0, startedAt: 0, given: 0 };
  function catchUp() {
    if (!clock.timer) {
      return;
    }
    const whole = Math.floor((performance.now() - clock.startedAt) / SECOND);
    while (clock.timer && clock.given < whole) {
      clock.given += 1;
      Module._tavlora_tick();
    }
    if (clock.timer) {
      // Woken again just after the next whole second.
      clearTimeout(clock.timer);
      const next = clock.startedAt + (clock.given + 1) * SECOND - performance.now();
      clock.timer = setTimeout(catchUp, Math.max(0, next) + 4);
    }
  }
  document.addEventListener("visibilitychange", catchUp);
  document.addEventListener("resume", catchUp);
  window.addEventListener("focus", catchUp);

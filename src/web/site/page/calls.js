  // ---- The game's calls ------------------------------------------------------------------
  // A call that may open a dialog or wait for the table runs as an asynchronous one; while it
  // is under way the player's next moves wait their turn (none is lost, none overtakes), and
  // while a dialog is open the dialog has the keys.
  let running = false;
  const waiting = [];
  let freshAnnouncement = true;  // the next announcement starts the live region anew

  function play(name, ...args) {
    inTurn(() => {
      running = true;
      freshAnnouncement = true;
      Module.ccall(name, null, args.map(() => "number"), args, { async: true })
        .catch((error) => console.error("tavlora: " + name + " failed", error))
        .finally(() => {
          running = false;
          const next = waiting.shift();
          if (next) {
            next();
          }
        });
    });
  }

  // Runs what the player asked for now, or once the game's call under way is over.
  function inTurn(action) {
    if (!started || closed) {
      return;
    }
    if (running) {
      if (dialogs.length === 0) {
        waiting.push(action);
      }
      return;
    }
    action();
  }

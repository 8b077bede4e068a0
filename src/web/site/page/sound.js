  // ---- Sound -----------------------------------------------------------------------------
  // The swish decoded once, at load; played once the player's first key or click let the
  // page's sound start, as browsers require; a short beep where it cannot play.
  const sound = { state: "loading", buffer: null, context: null, playing: null };
  function loadSound() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || !window.OfflineAudioContext) {
      sound.state = "none";
      return;
    }
    fetch("sound/swish.wav")
      .then((response) => {
        if (!response.ok) {
          sound.state = "missing";
          return null;
        }
        return response.arrayBuffer().then((bytes) =>
          new OfflineAudioContext(1, 1, 44100).decodeAudioData(bytes).then(
            (buffer) => {
              sound.buffer = buffer;
              sound.state = "ready";
            },
            () => {
              sound.state = "undecodable";
            }));
      })
      .catch(() => {
        sound.state = "missing";
      });
  }
  function soundGesture() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      return;
    }
    if (!sound.context) {
      try {
        sound.context = new Context();
      } catch (error) {
        sound.state = "none";
        return;
      }
    }
    if (sound.context.state === "suspended") {
      sound.context.resume().catch(() => {});
    }
  }
  function beep() {
    const context = sound.context;
    if (!context) {
      return;
    }
    const tone = context.createOscillator();
    const volume = context.createGain();
    tone.type = "square";
    tone.frequency.value = 880;
    volume.gain.value = 0.05;
    tone.connect(volume).connect(context.destination);
    tone.start();
    tone.stop(context.currentTime + 0.06);
  }

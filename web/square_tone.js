'use strict';
// A tone of the PC's speaker in Web Audio, for the game's page and the workshop's test flights:
// a square wave of the given amplitude from inSeconds on, with short ramps against clicks.
function playSquareTone(audio, inSeconds, seconds, frequency, amplitude) {
  const start = audio.currentTime + Math.max(0, inSeconds), end = start + seconds, ramp = 0.002;
  const oscillator = audio.createOscillator();
  const gain = audio.createGain();
  oscillator.type = 'square';
  oscillator.frequency.value = frequency;
  gain.gain.setValueAtTime(0, start);
  gain.gain.linearRampToValueAtTime(amplitude, start + ramp);
  gain.gain.setValueAtTime(amplitude, Math.max(start + ramp, end - ramp));
  gain.gain.linearRampToValueAtTime(0, end);
  oscillator.connect(gain).connect(audio.destination);
  oscillator.start(start);
  oscillator.stop(end + 0.01);
}

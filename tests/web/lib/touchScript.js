// A scripted drive for deterministic runs: the finger goes down, weaves across the screen in
// a fixed pattern, lifts now and then and goes down again, so the run has steering, rams, hits
// and coasting. Text in the format of --input, positions in the game's screen pixels.
export function weavingDrive({ width, height, seconds, start = 0.4 }) {
  const lines = [`# weaving drive on a ${width}x${height} screen`];
  const y = Math.round(height * 0.35);
  let down = false;
  for (let i = 0; ; ++i) {
    const t = start + i * 0.1;
    if (t > seconds) break;
    const time = t.toFixed(2);
    // Lifts for 0.8 s every 9 s, from the second lap of the pattern on.
    const phase = (t - start) % 9;
    const lifted = t > 9 && phase < 0.8;
    const x = Math.round(width * (0.5 + 0.42 * Math.sin(i * 0.21) * Math.cos(i * 0.047)));
    if (lifted) {
      if (down) lines.push(`${time} up`);
      down = false;
    } else if (!down) {
      lines.push(`${time} down ${x} ${y}`);
      down = true;
    } else {
      lines.push(`${time} move ${x} ${y}`);
    }
  }
  if (down) lines.push(`${seconds.toFixed(2)} up`);
  return lines.join('\n') + '\n';
}

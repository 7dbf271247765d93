// Prints how long a publish of the control page takes to be applied in an output page: through
// the relay on loopback, and through the broadcast channel as the peer measured in the same run.
// A figure, never an assertion on time.
import type { Page } from "@playwright/test";
import { test } from "./harness/fixtures";
import { startRelay } from "./relayServer";

const PUBLISHES = 100;
const DEAD_SERVER = "http://127.0.0.1:9";
const SONG_SLIDES = 12;

// A record of the size a service publishes: a song on air, its next slide and its summary.
function songOnAir() {
  const slides = Array.from({ length: SONG_SLIDES }, (_, i) => ({
    id: `00000000-0000-4000-8000-${String(i).padStart(12, "0")}`,
    kind: "song" as const,
    section: i % 2 ? ("chorus" as const) : ("verse" as const),
    label: i % 2 ? "Refrain" : `Couplet ${i / 2 + 1}`,
    text: {
      lines: [
        "À toi la gloire, ô Ressuscité",
        "À toi la victoire pour l'éternité",
        "Brillant de lumière, l'ange est descendu",
        "Il roule la pierre du tombeau vaincu",
      ],
    },
  }));
  const excerpt = slides[0].text.lines.join(" ").slice(0, 90);
  return {
    program: slides[0],
    next: slides[1],
    index: 0,
    item: {
      id: "item-1",
      title: "À toi la gloire",
      slides: slides.map(({ id, label, section }) => ({ id, label, section, excerpt })),
    },
  };
}

async function publishToApplied(control: Page, output: Page, label: string): Promise<number[]> {
  await control.evaluate((patch) => window.sync.publish(patch), songOnAir());
  const latencies: number[] = [];
  for (let i = 0; i < PUBLISHES; i++) {
    const message = `${label}-${i}`;
    const publishedAt = await control.evaluate(
      (m) => window.sync.publish({ stage: { ...window.sync.state.stage, message: m } }),
      message,
    );
    const handle = await output.waitForFunction((m) => window.sync.appliedAt[m], message);
    latencies.push((await handle.jsonValue()) - publishedAt);
  }
  return latencies;
}

function quantile(values: number[], q: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (sorted.length - 1) * q;
  const low = Math.floor(at);
  return sorted[low] + (sorted[Math.ceil(at)] - sorted[low]) * (at - low);
}

const ms = (v: number) => `${v.toFixed(2)} ms`;

test("publish → applied latency, relay against broadcast channel", async ({
  openHarness,
  otherContext,
}) => {
  test.setTimeout(120_000);
  const relay = await startRelay();
  try {
    // Separate contexts share no channel: the relay is the only path.
    const control = await openHarness(relay.base, "control");
    const output = await openHarness(relay.base, "output", { context: otherContext });
    await output.waitForFunction(
      () => window.sync.status === "online" && window.sync.controlConnected,
    );
    const viaRelay = await publishToApplied(control, output, "relay");

    // One context, no reachable relay: the channel is the only path.
    const localControl = await openHarness(DEAD_SERVER, "control", { context: otherContext });
    const localOutput = await openHarness(DEAD_SERVER, "output", { context: otherContext });
    await localOutput.waitForFunction(() => window.sync.status === "local");
    const viaChannel = await publishToApplied(localControl, localOutput, "channel");

    const bytes = await control.evaluate(() => JSON.stringify(window.sync.state).length);
    const relayMedian = quantile(viaRelay, 0.5);
    const channelMedian = quantile(viaChannel, 0.5);
    console.log(
      [
        `publish → applied in an output page, ${PUBLISHES} publishes each (loopback, ${bytes} bytes of JSON;`,
        `  page clocks resolve 0.1 ms):`,
        `  relay:             median ${ms(relayMedian)}, p90 ${ms(quantile(viaRelay, 0.9))}, max ${ms(Math.max(...viaRelay))}`,
        `  broadcast channel: median ${ms(channelMedian)}, p90 ${ms(quantile(viaChannel, 0.9))}, max ${ms(Math.max(...viaChannel))}`,
        `  relay / channel median ratio: ${(relayMedian / channelMedian).toFixed(2)}`,
      ].join("\n"),
    );
  } finally {
    await relay.stop();
  }
});

import { describe, expect, it } from "vitest";
import { latestOnly, qrImage } from "./qrImage";

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("latestOnly", () => {
  it("never lets an older encoding replace the image of a newer link", async () => {
    const shown: string[] = [];
    const encoder = latestOnly<string>((v) => shown.push(v));
    const first = deferred<string>();
    const second = deferred<string>();
    encoder.run(() => first.promise);
    encoder.run(() => second.promise);
    second.resolve("image of link 2");
    await settle();
    first.resolve("image of link 1");
    await settle();
    expect(shown).toEqual(["image of link 2"]);
  });

  it("drops an older encoding that finishes before the newer one, and failures", async () => {
    const shown: string[] = [];
    const encoder = latestOnly<string>((v) => shown.push(v));
    const first = deferred<string>();
    const second = deferred<string>();
    encoder.run(() => first.promise);
    encoder.run(() => second.promise);
    first.resolve("image of link 1");
    await settle();
    expect(shown).toEqual([]);
    second.reject(new Error("encoding failed"));
    await settle();
    expect(shown).toEqual([]);
  });

  it("delivers nothing after cancel", async () => {
    const shown: string[] = [];
    const encoder = latestOnly<string>((v) => shown.push(v));
    const work = deferred<string>();
    encoder.run(() => work.promise);
    encoder.cancel();
    work.resolve("late");
    await settle();
    expect(shown).toEqual([]);
  });
});

describe("qrImage", () => {
  it("is a PNG data address 560 pixels square", async () => {
    const src = await qrImage("http://192.168.1.23:8080/remote");
    expect(src.startsWith("data:image/png;base64,")).toBe(true);
    const png = Buffer.from(src.slice("data:image/png;base64,".length), "base64");
    // The IHDR chunk: width then height, big-endian, from byte 16.
    expect([png.readUInt32BE(16), png.readUInt32BE(20)]).toEqual([560, 560]);
  });
});

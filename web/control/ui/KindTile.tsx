// An item kind's icon on a tile tinted with its colour.
import type { ItemKind } from "../library/records";
import { kindStyles, tint } from "./kindStyles";

const TILE_TINT_PERCENT = 18;

export function KindTile({ kind, size = 32 }: { kind: ItemKind; size?: number }) {
  const { icon: Icon, color } = kindStyles[kind];
  return (
    <span
      aria-hidden
      className="grid shrink-0 place-items-center rounded-lg"
      style={{ width: size, height: size, background: tint(color, TILE_TINT_PERCENT), color }}
    >
      <Icon size={Math.round(size * 0.5)} />
    </span>
  );
}

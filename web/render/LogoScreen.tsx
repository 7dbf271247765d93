// The logo screen: the mark, the brand name and its tagline.
import type { Brand } from "../sync/liveState";
import { centredColumn } from "./layers";
import { LogoMark } from "./LogoMark";
import { DISPLAY_FONT, LIGHT, SEMIBOLD, stageTextShadow, white } from "./typography";

export function LogoScreen({ brand }: { brand: Brand }) {
  return (
    <div
      data-logo-screen=""
      style={{
        ...centredColumn,
        fontFamily: DISPLAY_FONT,
        textShadow: stageTextShadow,
      }}
    >
      <LogoMark size={210} />
      <div
        style={{
          marginTop: 48,
          fontSize: 110,
          fontWeight: SEMIBOLD,
          letterSpacing: "-0.03em",
          lineHeight: 1.1,
        }}
      >
        {brand.name}
      </div>
      {brand.tagline && (
        <div
          style={{
            marginTop: 16,
            fontSize: 46,
            fontWeight: LIGHT,
            letterSpacing: "0.08em",
            color: white(0.75),
          }}
        >
          {brand.tagline}
        </div>
      )}
    </div>
  );
}

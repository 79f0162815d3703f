// A row of equal-width buttons over a highlight that slides to the chosen
// one; when the value is none of the options the highlight rests on the first
// and no button is marked active.

export interface SegmentOption {
  label: string;
  value: string;
}

interface Props {
  label: string;
  options: readonly SegmentOption[];
  value: string;
  onChange: (value: string) => void;
}

export function SegmentedSelector({ label, options, value, onChange }: Props) {
  const index = Math.max(0, options.findIndex((o) => o.value === value));
  return (
    <div className="segmented" role="group" aria-label={label} style={{ gridTemplateColumns: `repeat(${options.length}, 1fr)` }}>
      <span
        className="segmented-highlight"
        aria-hidden="true"
        style={{ width: `calc((100% - 6px) / ${options.length})`, transform: `translateX(${index * 100}%)` }}
      />
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          className={option.value === value ? 'segmented-option active' : 'segmented-option'}
          aria-pressed={option.value === value}
          onClick={() => onChange(option.value)}
        >
          {option.label}
        </button>
      ))}
    </div>
  );
}

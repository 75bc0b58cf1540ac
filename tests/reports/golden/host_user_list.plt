Crossing: Main St

Culvert: 0
CulvertName: Culvert 1
FlowProfile: 0
FlowProfileFlow: 10
Series:	Barrel
point:	0 100
point:	0 104
point:	100 103
point:	100 99
point:	0 100
EndSeries:	
Series:	Embankment
point:	0 104
point:	30 110
point:	70 110
point:	100 103
EndSeries:	
Series:	Critical
point:	0 100
point:	100 99
EndSeries:	
Series:	Normal
point:	0 100
point:	100 99
EndSeries:	
Series:	Profile
point:	0 101.5
point:	50 100.8
point:	100 100.2
EndSeries:	
Series:	Tailwater
point:	125 100
point:	100 100
EndSeries:	
Series:	Headwater
point:	-25 102
point:	0 102
EndSeries:	
Series:	Streambed
point:	125 98
point:	100 98
EndSeries:	
Series:	Embedment
EndSeries:	
Series:	Hydraulic Jump
point:	40 100.6
point:	45 101.6
point:	-999 -999
EndSeries:	
EndFlowProfile: 0

FlowProfile: 1
FlowProfileFlow: 20
Series:	Barrel
point:	0 100
point:	0 104
point:	100 103
point:	100 99
point:	0 100
EndSeries:	
Series:	Embankment
point:	0 104
point:	30 110
point:	70 110
point:	100 103
EndSeries:	
Series:	Critical
point:	0 100
point:	100 99
EndSeries:	
Series:	Normal
point:	0 100
point:	100 99
EndSeries:	
Series:	Profile
point:	0 101.5
point:	50 100.8
point:	100 100.2
EndSeries:	
Series:	Tailwater
point:	125 101
point:	100 101
EndSeries:	
Series:	Headwater
point:	-25 104
point:	0 104
EndSeries:	
Series:	Streambed
point:	125 98
point:	100 98
EndSeries:	
Series:	Embedment
EndSeries:	
EndFlowProfile: 1

FlowProfile: 2
FlowProfileFlow: 30
Series:	Barrel
point:	0 100
point:	0 104
point:	100 103
point:	100 99
point:	0 100
EndSeries:	
Series:	Embankment
point:	0 104
point:	30 110
point:	70 110
point:	100 103
EndSeries:	
Series:	Critical
point:	0 100
point:	100 99
EndSeries:	
Series:	Normal
point:	0 100
point:	100 99
EndSeries:	
Series:	Profile
point:	0 104
point:	100 103
EndSeries:	
Series:	Tailwater
point:	125 104
point:	95.7143 104
EndSeries:	
Series:	Headwater
point:	-25 106
point:	10 106
EndSeries:	
Series:	Streambed
point:	125 98
point:	100 98
EndSeries:	
Series:	Embedment
EndSeries:	
EndFlowProfile: 2

EndCulvert: 0

